#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/render/Sprite.h"

namespace eng {

namespace {

uint32_t BigEndian32(std::string_view data, size_t at) {
    auto b = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(data[at + i]));
    };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

bool IsPng(std::string_view data) {
    return data.size() >= 8 && data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}

bool NamedPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".png";
}

// Decodes data (any format SDL_image reads) into 32-bit RGBA; nullptr with error set.
SDL_Surface* Decode(std::string_view data, const std::string& path, std::string& error) {
    static const bool pngReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    (void)pngReady;  // a failed init shows up as a decode error naming the file below
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        error = "cannot decode texture \"" + path + "\": " + IMG_GetError();
        return nullptr;
    }
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) error = "cannot convert texture \"" + path + "\": " + SDL_GetError();
    return rgba;
}

// Decode, held to the size the header gave at load (the file could have changed since).
SDL_Surface* DecodeSized(std::string_view data, const std::string& path, int width, int height,
                         std::string& error) {
    SDL_Surface* s = Decode(data, path, error);
    if (s && (s->w != width || s->h != height)) {
        error = "cannot decode texture \"" + path + "\": not the size its header gives";
        SDL_FreeSurface(s);
        s = nullptr;
    }
    return s;
}

}  // namespace

#ifndef __EMSCRIPTEN__
// One picture's decode handed to a worker; shared by the texture and the worker, so either
// may go first. The texture takes the result, or claims the decode before a worker begins it.
struct PictureDecode {
    enum State { Queued, Running, Done, Claimed };
    std::string path;
    int width = 0, height = 0;
    std::string file;
    std::mutex mutex;
    std::condition_variable finished;
    State state = Queued;
    SDL_Surface* surface = nullptr;
    std::string error;
    ~PictureDecode() {
        if (surface) SDL_FreeSurface(surface);
    }
};

namespace {

// A few threads that decode pictures in the order asked. Made on first use; at exit a decode
// under way is finished and those still waiting are dropped.
class DecodeWorkers {
public:
    static DecodeWorkers& Get() {
        static DecodeWorkers workers;
        return workers;
    }
    void Add(std::shared_ptr<PictureDecode> job) {
        {
            std::lock_guard lock(mutex_);
            if (threads_.empty()) {
#if defined(__GLIBC__)
                // The workers allocate from the main heap: an arena of their own would keep
                // the freed memory of every decode.
                mallopt(M_ARENA_MAX, 1);
#endif
                const unsigned cores = std::thread::hardware_concurrency();
                const unsigned n = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
                for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
            }
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }
    ~DecodeWorkers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

private:
    DecodeWorkers() = default;
    void Work() {
        for (;;) {
            std::shared_ptr<PictureDecode> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
                if (stop_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            {
                std::lock_guard lock(job->mutex);
                if (job->state != PictureDecode::Queued) continue;  // claimed or dropped
                job->state = PictureDecode::Running;
            }
            std::string error;
            SDL_Surface* s = DecodeSized(job->file, job->path, job->width, job->height, error);
            {
                std::lock_guard lock(job->mutex);
                job->surface = s;
                job->error = std::move(error);
                std::string().swap(job->file);
                job->state = PictureDecode::Done;
            }
            job->finished.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PictureDecode>> queue_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

}  // namespace
#endif

bool CheckPngStructure(std::string_view data, const std::string& path, int& width, int& height,
                       std::string& error) {
    if (!ReadPngSize(data, path, width, height, error)) return false;
    // Chunks: length (4), type (4), data (length), CRC (4).
    bool imageData = false;
    for (size_t at = 8; at + 12 <= data.size();) {
        const uint64_t length = BigEndian32(data, at);
        const std::string_view type = data.substr(at + 4, 4);
        if (length > 0x7fffffff || at + 12 + length > data.size()) break;
        if (type == "IDAT") imageData = true;
        if (type == "IEND") {
            if (imageData) return true;
            error = "\"" + path + "\": PNG image without image data";
            return false;
        }
        at += 12 + static_cast<size_t>(length);
    }
    error = "\"" + path + "\": PNG image cut short";
    return false;
}

Texture::~Texture() {
    ReleasePixels();  // calls off a decode ahead not begun yet
    if (surface_) SDL_FreeSurface(surface_);
}

std::string Texture::TakeFile() const {
    std::string file;
    if (!encoded_.empty()) {
        file.swap(encoded_);
    } else if (store_) {
        std::string error;
        if (auto data = store_->ReadFile(path_, error))
            file = std::move(*data);
        else
            decodeError_ = "cannot decode texture \"" + path_ + "\": " + error;
    }
    return file;
}

SDL_Surface* Texture::Surface() const {
    if (surface_ || broken_ || !store_) return surface_;
    std::string error;
#ifndef __EMSCRIPTEN__
    if (job_) {
        std::shared_ptr<PictureDecode> job = std::move(job_);
        std::unique_lock lock(job->mutex);
        if (job->state == PictureDecode::Queued) {
            // No worker has begun it: decoded here rather than waiting behind the others.
            job->state = PictureDecode::Claimed;
            lock.unlock();
            surface_ = DecodeSized(job->file, path_, width_, height_, error);
        } else {
            job->finished.wait(lock, [&] { return job->state == PictureDecode::Done; });
            std::swap(surface_, job->surface);
            error = std::move(job->error);
        }
    } else
#endif
    {
        std::string file = TakeFile();
        if (file.empty()) {
            broken_ = true;
            return nullptr;
        }
        surface_ = DecodeSized(file, path_, width_, height_, error);
    }
    if (!surface_) {
        decodeError_ = std::move(error);
        broken_ = true;
    }
    return surface_;
}

void Texture::DecodeAhead() const {
#ifndef __EMSCRIPTEN__
    if (surface_ || broken_ || job_ || !store_) return;
    std::string file = TakeFile();
    if (file.empty()) return;  // Surface() finds it unreadable and says so
    auto job = std::make_shared<PictureDecode>();
    job->path = path_;
    job->width = width_;
    job->height = height_;
    job->file = std::move(file);
    job_ = job;
    DecodeWorkers::Get().Add(std::move(job));
#endif
}

void Texture::ReleasePixels() const {
    if (!store_) return;
#ifndef __EMSCRIPTEN__
    if (job_) {
        // A decode not begun is called off; one under way is freed when its worker is done.
        std::lock_guard lock(job_->mutex);
        if (job_->state == PictureDecode::Queued) job_->state = PictureDecode::Claimed;
    }
    job_.reset();
#endif
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

std::unique_ptr<Texture> Texture::FromSurface(std::string path, SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return nullptr;
    }
    std::unique_ptr<Texture> t(new Texture());
    t->path_ = std::move(path);
    t->surface_ = rgba;
    t->width_ = rgba->w;
    t->height_ = rgba->h;
    return t;
}

std::unique_ptr<Texture> Texture::Load(const AssetStore& assets, const std::string& path,
                                       std::string& error) {
    auto data = assets.ReadFile(path, error);
    if (!data) return nullptr;
    std::unique_ptr<Texture> t(new Texture());
    t->path_ = path;
    // A file named .png is held to being one (its header says what is wrong); other names are
    // any format SDL_image reads.
    if (IsPng(*data) || NamedPng(path)) {
        if (!CheckPngStructure(*data, path, t->width_, t->height_, error)) return nullptr;
        t->store_ = &assets;
        t->encoded_ = std::move(*data);
        return t;
    }
    t->surface_ = Decode(*data, path, error);
    if (!t->surface_) return nullptr;
    t->width_ = t->surface_->w;
    t->height_ = t->surface_->h;
    return t;
}

}  // namespace eng
