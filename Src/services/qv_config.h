// QVConfig: the service layer's configuration record, set when the game is built (scene data).
#pragma once

#include "core/qv_behaviour.h"

namespace Quovar::GameUtils {

// Seconds between interstitials when no configuration says otherwise.
constexpr float DEFAULT_INTERSTITIAL_INTERVAL = 100;

class QVConfig : public QVBehaviour {
    ENGINE_CLASS(QVConfig, QVBehaviour)

    bool SoundEffect = true;   // sound effects exist at all
    bool Music = true;         // music exists at all
    bool Vibration = true;     // haptics exist at all
    bool Interstitial = true;  // interstitial adverts are enabled
    bool Rewarded = true;      // rewarded adverts are enabled
    // Interstitial pacing. A new player sees none in their first levels and first minutes; after that
    // at most one per interval of real time, and never one on each side of a single level.
    float InterstitialInterval =
        DEFAULT_INTERSTITIAL_INTERVAL;     // seconds of real frame time between interstitials
    int InterstitialAfterLevels = 3;       // levels a player has started in all before the first one
    float InterstitialAfterSeconds = 180;  // seconds since launch before the first one
    int InterstitialLevelsBetween = 2;     // levels started since the last one

    static void Describe(engine::ClassBuilder<QVConfig>& c) {
        c.Field("SoundEffect", &QVConfig::SoundEffect);
        c.Field("Music", &QVConfig::Music);
        c.Field("Vibration", &QVConfig::Vibration);
        c.Field("Interstitial", &QVConfig::Interstitial);
        c.Field("Rewarded", &QVConfig::Rewarded);
        c.Field("InterstitialInterval", &QVConfig::InterstitialInterval);
        c.Field("InterstitialAfterLevels", &QVConfig::InterstitialAfterLevels);
        c.Field("InterstitialAfterSeconds", &QVConfig::InterstitialAfterSeconds);
        c.Field("InterstitialLevelsBetween", &QVConfig::InterstitialLevelsBetween);
    }
};

}  // namespace Quovar::GameUtils
