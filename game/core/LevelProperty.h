#pragma once
// One entry of the level catalogue. The scene data names the level's scene and its loading
// message; whether it is locked and its best result are run-time state that the saved progress
// fills in.
#include <string>

namespace eng {
template <class S>
class StructTable;
}  // namespace eng

class LevelProperty {
public:
    /// Scene data: nameScenesLoad and messegasLoadScens (defined with LevelManager).
    static void Describe(eng::StructTable<LevelProperty>& t);

    bool isLock() const { return _isLock; }
    void isLock(bool value) { _isLock = value; }
    int point() const { return _point; }
    void point(int value) { _point = value; }
    int star() const { return _star; }
    void star(int value) { _star = value; }

    /// Unlocks the entry with an empty result.
    void ResetLevel() {
        _point = 0;
        _star = 0;
        _isLock = false;
    }

    std::string nameScenesLoad;     ///< the level's scene
    std::string messegasLoadScens;  ///< shown on the loading screen while the level loads

private:
    bool _isLock = true;
    int _point = 0;
    int _star = 0;
};
