// The page's video streams (VideoStreamBrowser.cpp calls these), linked into game.js before the
// program. The browser decodes: each file goes from the page's file system to a muted <video>
// element as a blob. Its pictures reach the game's texture as RGBA rows, the picture's bottom row
// first, as the game's images keep them.
//
// Reading a decoded picture back into memory waits for the browser's GPU process: some 40 ms a
// picture in headless chromium with software GL, which would stall the game's frame. So the main
// thread only takes a picture as an ImageBitmap (no read-back) and hands it to a worker, which reads
// it back and returns the pixels; the next Take copies the last pixels returned into the texture.
// A browser without workers' canvases reads back on the main thread instead.
//
// What the page shows of the videos is published in window.tidyhand: `videos`, by file (state
// 'preparing', 'playing', 'failed' or 'closed'; pictures copied into the texture; the last one's time
// in the video; the main thread's milliseconds spent on them), and `videoPicture(file)`, the last
// picture copied: its size, the mean and spread of its brightness and each row's mean brightness,
// in the texture's order.
Module.tidyhandVideos = {};

(() => {
  const page = typeof window !== 'undefined' && window.tidyhand ? window.tidyhand : {};
  page.videos = {};

  // The read-back worker: an ImageBitmap in, its pixels out, upside down.
  let worker = null;
  function readBack() {
    if (worker !== null) return worker;
    worker = false;
    if (typeof Worker === 'undefined' || typeof OffscreenCanvas === 'undefined' || typeof createImageBitmap === 'undefined')
      return worker;
    const code = `onmessage = (m) => {
      const { id, bitmap, time } = m.data;
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = canvas.getContext('2d', { willReadFrequently: true });
      g.setTransform(1, 0, 0, -1, 0, bitmap.height);
      g.drawImage(bitmap, 0, 0);
      bitmap.close();
      const pixels = g.getImageData(0, 0, canvas.width, canvas.height).data;
      postMessage({ id, time, pixels }, [pixels.buffer]);
    };`;
    try {
      worker = new Worker(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
      worker.onmessage = (m) => {
        const e = Module.tidyhandVideos[m.data.id];
        if (!e) return;
        e.busy = false;
        e.ready = m.data;
        if (!e.prepared) prepared(m.data.id, e);
      };
      worker.onerror = () => { worker = false; };
    } catch (err) {
      worker = false;
    }
    return worker;
  }

  function prepared(id, e) {
    e.prepared = true;
    e.state.state = 'playing';
    Module._tidyhand_video_prepared(id, e.video.videoWidth, e.video.videoHeight, e.video.duration || 0);
  }

  // The picture now shown, to the worker (its pixels come back later), or read back here.
  function request(id, e) {
    const v = e.video;
    const time = v.currentTime;
    e.fresh = !v.requestVideoFrameCallback;
    e.last = time;
    if (readBack()) {
      e.busy = true;
      createImageBitmap(v).then(
        (bitmap) => {
          if (Module.tidyhandVideos[id] !== e) return bitmap.close();
          worker.postMessage({ id, bitmap, time }, [bitmap]);
        },
        () => { e.busy = false; e.fresh = true; });
      return;
    }
    if (!e.context) {
      e.canvas = document.createElement('canvas');
      e.canvas.width = v.videoWidth;
      e.canvas.height = v.videoHeight;
      e.context = e.canvas.getContext('2d', { willReadFrequently: true });
      e.context.setTransform(1, 0, 0, -1, 0, v.videoHeight);
    }
    e.context.drawImage(v, 0, 0);
    e.ready = { time, pixels: e.context.getImageData(0, 0, v.videoWidth, v.videoHeight).data };
    if (!e.prepared) prepared(id, e);
  }

  Module.tidyhandVideoOpen = (id, path, loop) => {
    let bytes;
    try { bytes = FS.readFile(path); } catch (err) { return 0; }
    const video = document.createElement('video');
    Object.assign(video, { muted: true, playsInline: true, loop: !!loop, preload: 'auto' });
    const e = { video, path, url: URL.createObjectURL(new Blob([bytes], { type: 'video/mp4' })), last: -1,
                fresh: true, busy: false, ready: null, shown: null, prepared: false,
                state: { state: 'preparing', frames: 0, time: 0, mainThreadMs: 0 } };
    Module.tidyhandVideos[id] = e;
    page.videos[path] = e.state;
    // Where the browser says when it shows a new picture, only new pictures are taken; elsewhere
    // every move of the element's clock is.
    if (video.requestVideoFrameCallback) {
      const shown = () => {
        if (Module.tidyhandVideos[id] !== e) return;
        e.fresh = true;
        video.requestVideoFrameCallback(shown);
      };
      video.requestVideoFrameCallback(shown);
    }
    // The stream is prepared once its first picture is in memory.
    video.addEventListener('loadeddata', () => {
      if (Module.tidyhandVideos[id] !== e) return;
      request(id, e);
      video.play().catch(() => {});
    });
    video.addEventListener('error', () => {
      e.failed = true;
      e.state.state = 'failed';
      e.state.error = video.error ? video.error.message : 'unknown';
      console.error('tidyhand: the browser cannot decode ' + path + ': ' + e.state.error);
    });
    video.src = e.url;
    return 1;
  };

  // 0 or more: the picture's time, copied to dst; -2: nothing new; -1: the browser cannot decode it.
  Module.tidyhandVideoTake = (id, dst, target, loop) => {
    const e = Module.tidyhandVideos[id], v = e.video;
    if (e.failed) return -1;
    const start = performance.now();
    v.loop = !!loop;
    // Kept within a quarter second of the game's clock; a looping video is as near the end as the
    // start, so the clock and the element on either side of the loop point are not apart.
    let apart = Math.abs(v.currentTime - target);
    if (loop && v.duration > 0) apart = Math.min(apart, v.duration - apart);
    if (apart > 0.25 && !v.seeking) v.currentTime = target;
    if (v.readyState >= 2 && e.fresh && !e.busy && v.currentTime !== e.last) request(id, e);
    const ready = e.ready;
    e.ready = null;
    if (ready) {
      HEAPU8.set(ready.pixels, dst);
      e.shown = ready.pixels;
      e.state.frames++;
      e.state.time = ready.time;
    }
    e.state.mainThreadMs += performance.now() - start;
    return ready ? ready.time : -2;
  };

  Module.tidyhandVideoClose = (id) => {
    const e = Module.tidyhandVideos[id];
    if (!e) return;
    if (e.state.state !== 'failed') e.state.state = 'closed';
    e.video.pause();
    e.video.removeAttribute('src');
    URL.revokeObjectURL(e.url);
    delete Module.tidyhandVideos[id];
  };

  page.videoPicture = (path) => {
    const e = Object.values(Module.tidyhandVideos).find((v) => v.path === path);
    if (!e || !e.shown) return null;
    const width = e.video.videoWidth, height = e.video.videoHeight, d = e.shown;
    let low = 255, high = 0;
    const rows = new Array(height).fill(0);
    for (let i = 0; i < d.length; i += 4) {
      const y = (d[i] * 3 + d[i + 1] * 6 + d[i + 2]) / 10;
      low = Math.min(low, y);
      high = Math.max(high, y);
      rows[Math.floor(i / 4 / width)] += y / width;
    }
    return { width, height, mean: rows.reduce((a, b) => a + b, 0) / height, spread: high - low, rows };
  };
})();
