#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// The timed clip player of one object (camera flights, simple props): named clips whose
// curves move the object itself (path "") and the transforms below it directly, with no
// state machine. It plays one clip at a time, forwards or backwards, steps in the animation
// step of the frame, fires the clip's events and reports when a playback reaches its end.
class Animation : public Behaviour {
public:
    Animation();
    ~Animation() override;

    // Adds a clip under a name (the clip's own name when empty); the first becomes the
    // default clip.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    std::string_view clipName() const { return _current; }
    int clipCount() const { return static_cast<int>(_clips.size()); }

    float speed = 1.0f;

    // Plays a clip (the default one when name is empty) from its start, or backwards from
    // its end. False for an unknown name.
    bool Play(std::string_view name = {});
    bool PlayBackwards(std::string_view name = {});
    void Stop();
    bool isPlaying() const { return _playing; }
    bool isPlayingBackwards() const { return _playing && _direction < 0; }
    // The clip's length in seconds (the current clip when name is empty; 0 if unknown).
    float length(std::string_view name = {}) const;
    // The playback time, 0..length.
    float time() const { return _time; }
    // Puts the current clip at a time (clamped to the clip) or at a fraction of it (clamped
    // to 0..1) and shows that pose now; playing goes on from there.
    void Seek(float seconds);
    void SeekFraction(float fraction);

    // Called with the clip's name when a playback reaches its end (or start, backwards).
    std::function<void(std::string_view)> onFinished;

    // One step by deltaTime (the frame does this).
    void Step(float deltaTime);
    static const std::vector<Animation*>& All();

private:
    struct Entry {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        std::vector<Ref<Transform>> bones;  // per track; bound on first play
        bool bound = false;
    };
    Entry* Find(std::string_view name);
    const Entry* Find(std::string_view name) const;
    void Bind(Entry& e);
    void Apply(Entry& e, float time);
    bool Start(std::string_view name, int direction);

    std::vector<Entry> _clips;
    std::string _current;
    float _time = 0.0f;
    int _direction = 1;
    bool _playing = false;
    bool _fresh = false;
    std::vector<int> _hints;
};
