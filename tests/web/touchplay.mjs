// Level 1 played through touch events alone, on the native pointer-only route
// (tests/game/levels/PlayThroughTest.cpp): the body, the dumpster, the hydrant, the washing, the
// exit. The page's look (tidyhand.look()) says where things are in page pixels; the thumb goes down
// on the touch area and sits a little way from the joystick's centre towards the target, re-aimed
// every animation frame. Steps end on what the page shows, within generous frame limits.
import { nextLook } from './browser.mjs';

export const k_Minute = 60 * 60; // frames at 60 Hz: the native route's limit per step
const k_Reach = 40; // page pixels from the joystick's centre to the thumb

export class TouchPlayer {
  constructor(page, touches) { this.page = page; this.touches = touches; this.centre = null; this.look = null; }

  async frame() { this.look = await nextLook(this.page); return this.look; }

  async tap(at) {
    await this.lift();
    await this.touches.start(0, at);
    await this.frame();
    await this.touches.end(0);
    await this.frame();
  }

  async lift() {
    if (!this.centre) return;
    await this.touches.end(0);
    this.centre = null;
  }

  // The thumb pushed from the joystick's centre along (dx, dy) in page pixels.
  async push(dx, dy) {
    if (!this.centre) {
      const touch = this.look.touch;
      if (!touch) throw new Error('no touch area to steer on: ' + JSON.stringify(this.look));
      this.centre = touch.at;
      await this.touches.start(0, this.centre);
      await this.frame();
    }
    const d = Math.hypot(dx, dy);
    if (d > 0.5) await this.touches.move(0, { x: this.centre.x + (k_Reach * dx) / d, y: this.centre.y + (k_Reach * dy) / d });
    await this.frame();
  }

  // Steers at target(look) (a page point, re-read every frame) until done(look); during(step, look)
  // runs each frame.
  async steerUntil(what, target, done, limit = k_Minute, during) {
    if (!this.look) await this.frame();
    for (let i = 0; i < limit; ++i) {
      if (done(this.look)) return this.look;
      const to = target(this.look), me = this.look.cleaner;
      if (!to || !me) throw new Error(`${what}: nothing to steer at: ${JSON.stringify(this.look)}`);
      if (during) await during(i, this.look);
      await this.push(to.x - me.x, to.y - me.y);
    }
    throw new Error(`${what}: not within ${limit} frames; the last look ${JSON.stringify(this.look)}`);
  }

  // Washes until the CLEAN bar reads 100 %: the water's landing point runs to the nearest blood, and
  // blood at the cleaner's feet needs a step back first. A step back lasts at most a second and a
  // half: the hose's length or a wall can hold the cleaner short of the distance it aims for.
  async wash(limit = 2 * k_Minute) {
    let backingOff = 0; // frames of the step back left
    for (let i = 0; i < limit; ++i) {
      const l = this.look;
      if (l.clean === 100) return l;
      if (!l.blood) { await this.frame(); continue; } // washed; the bar catches up at its next refresh
      const me = l.cleaner, from = l.spray || me;
      if (backingOff === 0 && l.blood.metres < 1.0) backingOff = 90;
      if (backingOff > 0) {
        backingOff = l.blood.metres < 2.2 ? backingOff - 1 : 0;
        await this.push(me.x - l.blood.x, me.y - l.blood.y);
      } else {
        await this.push(l.blood.x - from.x, l.blood.y - from.y);
      }
    }
    throw new Error(`did not wash the floor: ${JSON.stringify(this.look)}`);
  }

  async framesUntil(what, done, limit) {
    for (let i = 0; i < limit; ++i) {
      if (done(await this.frame())) return this.look;
    }
    throw new Error(`${what}: not within ${limit} frames; the last look ${JSON.stringify(this.look)}`);
  }
}
