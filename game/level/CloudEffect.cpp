#include "game/level/CloudEffect.h"

#include "engine/base/Object.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"

void CloudEffect::Describe(eng::TypeTable<CloudEffect>& t) {
    t.Field("speedMove", &CloudEffect::speedMove)
        .Field("timeRandomDirection", &CloudEffect::timeRandomDirection);
}

void CloudEffect::Awake() {
    mesCloud = GetObject()->GetComponent<eng::QuadRenderer>();
}

void CloudEffect::Start() {
    timeCurrent = 0;
    RandomMove();
}

void CloudEffect::RandomMove() {
    speedMoveCurrent = eng::Random::Range(speedMove.x, speedMove.y);
    timeMove = eng::Random::Range(timeRandomDirection.x, timeRandomDirection.y);
}

void CloudEffect::Update() {
    const float d = eng::Time::deltaTime;
    timeCurrent += d;
    if (timeCurrent > timeMove) {
        isMoveRight = !isMoveRight;
        timeCurrent = 0;
        RandomMove();
    }
    timeEffect += isMoveRight ? d : -d;
    // The offset moves on from where it stands at the speed of the moment, so a new speed
    // changes only how fast the cloud drifts, never where it is.
    offsetCloud += (isMoveRight ? d : -d) * speedMoveCurrent;
    if (eng::QuadRenderer* cloud = mesCloud.Get())
        cloud->SetTextureOffset({offsetCloud, cloud->TextureOffset().y});
}
