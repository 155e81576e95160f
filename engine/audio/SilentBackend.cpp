/*
 * Keeps voices as slots in a vector, with the slot's index as the voice number. Calls that name a
 * voice look it up through Find and hand the work to that slot's VoiceClock, whose position moves
 * only in Advance. A number that is out of range or closed makes commands do nothing and queries
 * answer false or 0.
 */
#include "engine/audio/SilentBackend.h"

#include "engine/audio/AudioClip.h"

namespace eng {

int SilentBackend::OpenVoice() {
    // The first closed slot is reused: with 0 and 2 open and 1 closed, the next voice is 1. A
    // number must therefore not be used after CloseVoice.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].open) {
            voices_[i] = Voice{{}, true};
            return static_cast<int>(i);
        }
    voices_.push_back(Voice{{}, true});
    return static_cast<int>(voices_.size() - 1);
}

void SilentBackend::CloseVoice(int voice) {
    if (VoiceClock* c = Find(voice)) {
        c->Stop();
        // The slot stays in the vector, so the other voices keep their numbers.
        voices_[voice].open = false;
    }
}

VoiceClock* SilentBackend::Find(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].open)
        return nullptr;
    return &voices_[voice].clock;
}

const VoiceClock* SilentBackend::Find(int voice) const {
    return const_cast<SilentBackend*>(this)->Find(voice);
}

void SilentBackend::Play(int voice, const AudioClip& clip, float, bool loop, uint64_t frame) {
    if (VoiceClock* c = Find(voice)) c->Start(clip.Duration(), loop, frame);
}

void SilentBackend::Stop(int voice) {
    if (VoiceClock* c = Find(voice)) c->Stop();
}

void SilentBackend::Pause(int voice) {
    if (VoiceClock* c = Find(voice)) c->Pause();
}

void SilentBackend::Resume(int voice) {
    if (VoiceClock* c = Find(voice)) c->Resume();
}

void SilentBackend::SetLoop(int voice, bool loop, uint64_t) {
    if (VoiceClock* c = Find(voice)) c->SetLoop(loop);
}

void SilentBackend::Advance(double dt, uint64_t frame) {
    for (auto& v : voices_)
        if (v.open) v.clock.Advance(dt, frame);
}

bool SilentBackend::IsPlaying(int voice) const {
    const VoiceClock* c = Find(voice);
    return c && c->Playing();
}

bool SilentBackend::IsPaused(int voice) const {
    const VoiceClock* c = Find(voice);
    return c && c->Paused();
}

double SilentBackend::Time(int voice) const {
    const VoiceClock* c = Find(voice);
    return c ? c->Time() : 0;
}

}  // namespace eng
