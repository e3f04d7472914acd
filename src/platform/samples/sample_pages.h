#pragma once

#include <string>

#include "platform/brixa_const.h"
#include "platform/samples/sample_page.h"

namespace quor {

// The push page: device registration, tags, push settings and local notifications.
class PushScreen : public SamplePage {
public:
    std::string mDeviceToken;
    bool mCheckTurnOnScreen = false;
    void OnBegin() override;
    void OnDebugDraw() override;
};

// The content page: the platform's web views, the maintenance check, coupons and policy links.
class ContentsScreen : public SamplePage {
public:
    bool m_showAlwaysCheckBox = true;
    bool m_showTodayCheckBox = false;
    void OnDebugDraw() override;
    // Two bytes of a strong random source as an unsigned 16-bit little-endian number.
    static int32_t MakeNonce();
};

// The game-log page.
class LogScreen : public SamplePage {
public:
    std::string strSendLog;
    void OnDebugDraw() override;
};

// The play-game-service page.
class PlayGameServiceScreen : public SamplePage {
public:
    GetPlayGameServiceType serviceTypeResult = GetPlayGameServiceType::Null;
    bool isConnected = false;
    void OnBegin() override;
    void OnDebugDraw() override;
    void UpdateStatus();
};

// The game-center page (no page switch leads to it).
class GameCenterScreen : public SamplePage {
public:
    void OnDebugDraw() override;
};

// The region page: stores "BRIXA_REGION" and ends the application.
class ChangeLocationScreen : public SamplePage {
public:
    std::string m_selectedLocation;
    void OnBegin() override;
    void OnDebugDraw() override;
};

// The service-code page: stores "SERVICE_CODE" and ends the application.
class ChangeServiceScreen : public SamplePage {
public:
    void OnDebugDraw() override;
};

}  // namespace quor
