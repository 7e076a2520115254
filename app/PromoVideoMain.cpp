// tidyhand-promo-video: renders a few seconds of our own game scene offscreen and encodes them as a
// small MP4 (H.264, which browsers and phones decode as well as our FFmpeg player), the promotion
// videos of the cross-promotion window. The camera moves on
// a path that ends where it starts, so the video loops without a jump; a title band names the
// promoted game. scripts/make-promo-videos.sh runs it for every video.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "platform/core/Base64.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Screen.h"
#include "platform/device/AtomicFile.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoEncoder.h"

namespace {
constexpr float k_Pi = 3.14159265f;

// The command line's values, prefilled with the defaults that Usage() states in words, so a
// changed default has to be changed in both places.
struct Options {
    std::string Out, Base64Out, Title, Tagline, Style = "orbit";
    int Width = 216, Height = 384, Fps = 24, Quality = -1; // -1: the codec's default
    th::eVideoCodec Codec = th::eVideoCodec::H264;
    float Seconds = 3;
    th::Color Sky{0.55f, 0.75f, 0.95f, 1};
    bool Help = false;
};

const char* Usage() {
    return "usage: tidyhand-promo-video --out FILE.mp4 [--base64 FILE.txt] [--title TEXT] [--tagline TEXT]\n"
           "       [--style orbit|sweep|top] [--seconds S] [--size WxH] [--fps N] [--codec h264|mpeg4]\n"
           "       [--quality Q] [--sky R,G,B] [--help]\n"
           "  --out FILE.mp4     the video to write (MP4)\n"
           "  --base64 FILE      also write the video as standard base64 text\n"
           "  --title, --tagline the promoted game's name and line on the band at the bottom\n"
           "  --style            the camera's path: orbit, sweep or top (default orbit)\n"
           "  --seconds S        length (default 3); --fps N frames per second (default 24)\n"
           "  --size WxH         frame size, both even (default 216x384)\n"
           "  --codec C          h264 (default: what browsers and phones play) or mpeg4 (MPEG-4 Part 2,\n"
           "                     always in libavcodec, but browsers refuse it)\n"
           "  --quality Q        constant quality, best to smallest: h264 0 to 51 (default 30),\n"
           "                     mpeg4 2 to 31 (default 6)\n"
           "  --sky R,G,B        the sky's colour, each 0 to 1\n";
}

// Each option but --help takes one value, so the loop consumes arguments in pairs, and a repeated
// option overwrites the earlier value. Limits are checked after the loop, which makes the order of
// options irrelevant. o_Error must be empty on entry, because the final result is simply whether
// it still is.
bool Parse(int argc, char** argv, Options& o, std::string& o_Error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            // Leaves before the check for --out, so --help works alone.
            o.Help = true;
            return true;
        }
        if (i + 1 >= argc) {
            o_Error = a + " needs a value";
            return false;
        }
        const std::string v = argv[++i];
        if (a == "--out")
            o.Out = v;
        else if (a == "--base64")
            o.Base64Out = v;
        else if (a == "--title")
            o.Title = v;
        else if (a == "--tagline")
            o.Tagline = v;
        else if (a == "--style")
            o.Style = v;
        else if (a == "--seconds")
            o.Seconds = std::strtof(v.c_str(), nullptr);
        else if (a == "--fps")
            o.Fps = std::atoi(v.c_str());
        else if (a == "--quality") {
            char* end = nullptr;
            const long q = std::strtol(v.c_str(), &end, 10);
            // Both tests are needed: "12x" stops at the x and leaves *end non-zero, while an empty
            // value parses nothing and leaves end on the terminator.
            if (v.empty() || *end) {
                o_Error = "--quality needs a whole number";
                return false;
            }
            // Clamping comes before the narrowing to int, so a huge number cannot wrap into the
            // valid range: 99999999999 becomes 1000. The lower bound is -2 because -1 means the
            // codec's default; -5 becomes -2 and is refused.
            o.Quality = static_cast<int>(std::clamp(q, -2L, 1000L)); // out of range: refused below
        } else if (a == "--codec") {
            if (v == "h264")
                o.Codec = th::eVideoCodec::H264;
            else if (v == "mpeg4")
                o.Codec = th::eVideoCodec::Mpeg4Part2;
            else {
                o_Error = "--codec is h264 or mpeg4";
                return false;
            }
        } else if (a == "--size") {
            if (std::sscanf(v.c_str(), "%dx%d", &o.Width, &o.Height) != 2) {
                o_Error = "--size needs WxH";
                return false;
            }
        } else if (a == "--sky") {
            if (std::sscanf(v.c_str(), "%f,%f,%f", &o.Sky.r, &o.Sky.g, &o.Sky.b) != 3) {
                o_Error = "--sky needs R,G,B";
                return false;
            }
        } else {
            o_Error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Only the first failed check is reported. The quality range depends on the codec, and --codec
    // may follow --quality, so that check has to wait until here.
    if (o.Out.empty())
        o_Error = "--out is required";
    else if (o.Style != "orbit" && o.Style != "sweep" && o.Style != "top")
        o_Error = "--style is orbit, sweep or top";
    else if (o.Seconds <= 0 || o.Fps <= 0)
        o_Error = "--seconds and --fps must be positive";
    else if (const th::VideoQualityRange q = th::QualityRange(o.Codec);
             o.Quality != -1 && (o.Quality < q.Best || o.Quality > q.Smallest))
        o_Error = "--quality is " + std::to_string(q.Best) + " to " + std::to_string(q.Smallest) +
                  " for this codec";
    else if (o.Width <= 0 || o.Height <= 0 || o.Width % 2 || o.Height % 2)
        o_Error = "--size needs an even width and height";
    return o_Error.empty();
}

// Camera pose at phase i_T in [0, 1): every path is back where it began at 1.
void PlaceCamera(th::Transform& io_Camera, const std::string& i_Style, float i_T) {
    // Zero at phases 0, 0.5 and 1, with 1 at 0.25 and -1 at 0.75. Each style is built from this
    // sine and, for sweep, a cosine of the same period, which is what closes the loop.
    const float wave = std::sin(2 * k_Pi * i_T);
    if (i_Style == "orbit") {
        // A swing of 0.6 radians, about 34 degrees, to either side rather than a full circle. At
        // phase 0.25 the camera stands near x 6.2, z -9.1, still 11 from the vertical axis.
        const float angle = 0.6f * wave;
        io_Camera.SetPosition({11 * std::sin(angle), 10, -11 * std::cos(angle)});
        io_Camera.LookAt({0, 0, 0.5f});
    } else if (i_Style == "sweep") {
        // Sine in x and cosine in z trace an ellipse: x runs between -5 and 5, z from -6 at phase
        // 0 to -9 at 0.5.
        io_Camera.SetPosition({5 * wave, 3.5f, -7.5f + 1.5f * std::cos(2 * k_Pi * i_T)});
        io_Camera.LookAt({0, 0.5f, 0});
    } else {
        // Parse lets only "top" reach this branch. The camera looks steeply down, sliding 2 units
        // and turning 25 degrees each way.
        io_Camera.SetPosition({2 * wave, 15, -2});
        io_Camera.SetEulerAngles({80, 25 * wave, 0});
    }
}

// The player runs a circle once per loop.
void PlacePlayer(th::GameObject* i_Player, float i_T) {
    // A scene without a player object is still filmed, only without the run.
    if (!i_Player) return;
    // At phase 0.25 the angle is 90 degrees, which puts the player at x 0, z 2.5 with a yaw of
    // -90.
    const float a = 2 * k_Pi * i_T;
    i_Player->GetTransform().SetPosition({2.5f * std::cos(a), 1, 2.5f * std::sin(a)});
    i_Player->GetTransform().SetEulerAngles({0, -a * 180 / k_Pi, 0});
}

// The promoted game's name over a dark band at the bottom; the game's own HUD is hidden.
void AddTitleBand(th::Engine& io_Engine, const Options& i_O) {
    // Must come before the title's own canvas is created, or that one would be switched off too.
    for (th::Canvas* c : io_Engine.FindObjectsOfType<th::Canvas>()) c->SetEnabled(false);
    th::GameObject* root = io_Engine.CreateObject("PromoTitle");
    root->AddComponent<th::RectTransform>();
    auto* canvas = root->AddComponent<th::Canvas>();
    canvas->ScaleMode = th::eCanvasScaleMode::ScaleWithScreenSize;
    // The font sizes below are in units of this 540 by 960 layout, not in pixels of the video, so
    // --size does not change the band's proportions.
    canvas->ReferenceResolution = {540, 960};
    canvas->SortingOrder = 1000;
    // Makes a child whose anchors are fractions of the parent. With a zero SizeDelta it fills
    // exactly the space between them: 0.08 to 0.2 of a height of 960 is a strip of 115.2 units.
    auto stretch = [&](const char* i_Name, th::Vector2 i_Min, th::Vector2 i_Max) {
        th::GameObject* o = io_Engine.CreateObject(i_Name, root);
        auto* r = o->AddComponent<th::RectTransform>();
        r->AnchorMin = i_Min;
        r->AnchorMax = i_Max;
        r->SizeDelta = {0, 0};
        return o;
    };
    stretch("Band", {0, 0}, {1, 0.2f})->AddComponent<th::Image>()->Colour = {0.05f, 0.05f, 0.1f, 0.7f};
    auto label = [&](const char* i_Name, th::Vector2 i_Min, th::Vector2 i_Max, const std::string& i_Text,
                     float i_Size, bool i_Bold) {
        auto* t = stretch(i_Name, i_Min, i_Max)->AddComponent<th::Text>();
        t->SetText(i_Text);
        t->FontSize = i_Size;
        t->Bold = i_Bold;
        t->Alignment = th::eTextAnchor::MiddleCenter;
    };
    // Both labels lie inside the band, which covers the lowest fifth. Their boxes overlap
    // slightly, from 0.08 to 0.09, but each text is centred in its own box.
    label("Title", {0, 0.08f}, {1, 0.2f}, i_O.Title, 64, true);
    label("Tagline", {0, 0}, {1, 0.09f}, i_O.Tagline, 30, false);
}

// Area-weighted shrink of an RGBA8 image (row 0 at the bottom kept).
th::Image2D Shrink(const th::Image2D& i_Src, int i_W, int i_H) {
    th::Image2D out;
    out.Width = i_W;
    out.Height = i_H;
    out.Pixels.resize(static_cast<std::size_t>(i_W) * static_cast<std::size_t>(i_H) * 4);
    // Source pixels per output pixel, usually not whole: 540 columns shrunk to 216 give 2.5.
    const double sx = static_cast<double>(i_Src.Width) / i_W, sy = static_cast<double>(i_Src.Height) / i_H;
    for (int y = 0; y < i_H; ++y)
        for (int x = 0; x < i_W; ++x) {
            double sum[4] = {0, 0, 0, 0}, weight = 0;
            // The source area this output pixel covers. With a step of 2.5, output column 1 spans
            // 2.5 to 5, so it takes half of source column 2 and all of columns 3 and 4.
            const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            // The limit at the source height, like the one at the width below, keeps a rounding
            // error in the last row or column from reading past the image.
            for (int v = static_cast<int>(y0); v < std::min(i_Src.Height, static_cast<int>(std::ceil(y1)));
                 ++v)
                for (int u = static_cast<int>(x0); u < std::min(i_Src.Width, static_cast<int>(std::ceil(x1)));
                     ++u) {
                    // The overlap of the source pixel with that area, width times height, so
                    // pixels cut by its edge count only in part.
                    const double w = (std::min<double>(u + 1, x1) - std::max<double>(u, x0)) *
                                     (std::min<double>(v + 1, y1) - std::max<double>(v, y0));
                    const std::uint8_t* p =
                        &i_Src.Pixels[(static_cast<std::size_t>(v) * i_Src.Width + u) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
                    weight += w;
                }
            std::uint8_t* q = &out.Pixels[(static_cast<std::size_t>(y) * i_W + x) * 4];
            // Dividing by the weight actually gathered keeps the average within 0 to 255, also
            // where the area was cut at the image's edge.
            for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>(std::lround(sum[c] / weight));
            // The video frame is opaque whatever alpha the renderer left.
            q[3] = 255;
        }
    return out;
}
} // namespace

// Steps the game and films it frame by frame, then optionally writes the finished file as base64.
// Exit code 2 means a bad command line, 1 a failure while preparing, rendering or writing.
int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!Parse(argc, argv, o, error)) {
        std::fprintf(stderr, "tidyhand-promo-video: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    if (o.Help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    AppOptions app;
    // A folder of its own keeps this run away from a player's saved data. Its name is fixed, so
    // two runs at once would share it, which GameSession refuses by throwing.
    app.DataDir = (std::filesystem::temp_directory_path() / "tidyhand-promo-video").string();
    app.Scene = "Game"; // straight into the game, past the loading scene
    GameSession game(app, /*i_HiddenWindow=*/true);
    th::Engine& engine = game.Engine();
    auto* renderer = engine.FindSystem<th::Renderer>();
    // The session can come up without a renderer, but then there are no pixels to read.
    if (!renderer) {
        std::fprintf(stderr, "tidyhand-promo-video: no OpenGL context (try SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }
    // One engine step lasts exactly one video frame, so the game moves at its natural speed in the
    // video however long rendering takes.
    const float dt = 1.f / static_cast<float>(o.Fps);
    // The canvases to hide, the camera and the player are looked up after these steps, because
    // they have to exist by then.
    for (int i = 0; i < 5; ++i) engine.Step(dt); // the level loads in the first frame
    AddTitleBand(engine, o);
    th::GameObject* cameraObject = engine.FindWithTag("MainCamera");
    if (!cameraObject) {
        std::fprintf(stderr, "tidyhand-promo-video: the scene has no main camera\n");
        return 1;
    }
    if (auto* cam = cameraObject->GetComponent<th::Camera>()) cam->ClearColor = o.Sky;
    th::GameObject* player = engine.FindObject("Player");

    th::VideoEncoder encoder;
    // Turns the "not given" value -1 into a real quality, as the scale differs by codec: 30 for
    // H.264, 6 for MPEG-4 Part 2.
    const int quality = o.Quality != -1 ? o.Quality : o.Codec == th::eVideoCodec::H264 ? 30 : 6;
    if (!encoder.Open(o.Out, {o.Width, o.Height, o.Fps, quality, 0, o.Codec})) {
        std::fprintf(stderr, "tidyhand-promo-video: %s\n", encoder.Error().c_str());
        return 1;
    }
    // 3 seconds at 24 frames per second make 72 frames.
    const int frames = static_cast<int>(std::lround(o.Seconds * static_cast<float>(o.Fps)));
    for (int f = 0; f < frames; ++f) {
        // Runs from 0 to 71/72 for 72 frames and never reaches 1: that pose equals the first, and
        // showing it twice would make the loop pause for a frame.
        const float t = static_cast<float>(f) / static_cast<float>(frames);
        // Set before the step as well, so the game's own logic runs with this frame's poses and
        // not with those of the frame before.
        PlaceCamera(cameraObject->GetTransform(), o.Style, t);
        PlacePlayer(player, t);
        engine.Step(dt);
        // The frame is drawn in the render phase; poses written after the game's own hooks.
        PlaceCamera(cameraObject->GetTransform(), o.Style, t);
        PlacePlayer(player, t);
        // Draws with the poses just restored; the pixels must be read after this call, or they
        // would show the picture from before it.
        renderer->RenderFrame();
        // The picture is read at the renderer's own size, so it is brought to the size the encoder
        // was opened with.
        if (!encoder.Write(Shrink(renderer->ReadPixels(), o.Width, o.Height))) {
            std::fprintf(stderr, "tidyhand-promo-video: %s\n", encoder.Error().c_str());
            return 1;
        }
    }
    // Has to succeed before the file is measured and read back below, since the encoder is still
    // at work on it until then.
    if (!encoder.Finish()) {
        std::fprintf(stderr, "tidyhand-promo-video: %s\n", encoder.Error().c_str());
        return 1;
    }
    std::printf("%s: %d frames, %jd bytes\n", o.Out.c_str(), frames,
                static_cast<std::intmax_t>(std::filesystem::file_size(o.Out)));
    if (!o.Base64Out.empty()) {
        std::vector<std::uint8_t> bytes;
        // Reads the finished file from disk under the video decoder's own size limit, so base64
        // text is made only from a file within that limit.
        if (!th::RegularFile::Read(o.Out, th::VideoDecoder::k_MaxFileBytes, bytes, error)) {
            std::fprintf(stderr, "tidyhand-promo-video: '%s' %s\n", o.Out.c_str(), error.c_str());
            return 1;
        }
        // Base64 writes 4 characters for each 3 bytes, so a video of 3000 bytes becomes 4000
        // characters.
        const std::string text = th::Base64::Encode(bytes);
        if (!th::AtomicFile::Write(o.Base64Out, text, &error)) {
            std::fprintf(stderr, "tidyhand-promo-video: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %zu characters of base64\n", o.Base64Out.c_str(), text.size());
    }
    // Runs the quit hooks after the output is complete; the early returns above leave the clean-up
    // to the session's destructor.
    game.Quit();
    return 0;
}
