// QVConfig: the service layer's configuration record, set when the game is built (scene data).
#pragma once

#include "core/qv_behaviour.h"

namespace Quovar::GameUtils {

class QVConfig : public QVBehaviour {
    ENGINE_CLASS(QVConfig, QVBehaviour)

    bool SoundEffect = true;            // sound effects exist at all
    bool Music = true;                  // music exists at all
    bool Vibration = true;              // haptics exist at all
    bool Interstitial = true;           // interstitial adverts are enabled
    bool Rewarded = true;               // rewarded adverts are enabled
    float InterstitialInterval = 30;    // seconds of real frame time between interstitials

    static void Describe(engine::ClassBuilder<QVConfig>& c) {
        c.Field("SoundEffect", &QVConfig::SoundEffect);
        c.Field("Music", &QVConfig::Music);
        c.Field("Vibration", &QVConfig::Vibration);
        c.Field("Interstitial", &QVConfig::Interstitial);
        c.Field("Rewarded", &QVConfig::Rewarded);
        c.Field("InterstitialInterval", &QVConfig::InterstitialInterval);
    }
};

}  // namespace Quovar::GameUtils
