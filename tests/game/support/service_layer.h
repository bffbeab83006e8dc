// Builds the publisher service layer the way the main scene holds it (QVManager with its managers as
// children), for game tests.
#pragma once

#include "engine/object/game_object.h"
#include "services/ads_manager.h"
#include "services/qv_config.h"
#include "services/qv_data_manager.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"

namespace testing_support {

struct ServiceLayer {
    Quovar::GameUtils::QVManager* qv = nullptr;
    Quovar::GameUtils::QVConfig* config = nullptr;
    Quovar::GameUtils::QVDataManager* settings = nullptr;
    Quovar::GameUtils::SoundManager* sound = nullptr;
    Quovar::GameUtils::VibrationManager* vibration = nullptr;
    Quovar::GameUtils::AdsManager* ads = nullptr;
};

// The root is built inactive and activated once complete, as a scene load would.
ServiceLayer BuildServiceLayer();

// Interstitials paced by the interval alone: no grace for a new player's first levels and minutes and
// no levels needed between two, for tests of what surrounds an advert rather than of its pacing.
void PaceByIntervalOnly(Quovar::GameUtils::QVConfig& config, float interval);

}  // namespace testing_support
