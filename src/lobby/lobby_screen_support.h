#pragma once

// Small helpers the lobby screens share: the current character and account, the configuration's
// switches, the click sound, texts by id, the lobby's parameter bag and the texture probe.

#include <functional>
#include <optional>
#include <string>

#include "core/config_types.h"
#include "core/ui/ui_parameter.h"

namespace quor {

class CharData;
class Config;
class GameTable;
class ZyrAccountData;

namespace lobbyscreens {

CharData* Char();
// The selected account slot; none when the index is outside the slots.
ZyrAccountData* Account();
const GameTable* Table();
// The configuration in use; a default one when there is no app manager.
Config& Cfg();
// Server connection on (ConnectServer is not None).
bool ConnectServer();
eGameType GameType();
// "SFX_UI_CLICK" as a UI effect.
void PlayClick();
// Music by name (BGM, looped) and a named sound of another type.
void PlayBGM(const std::string& name);
// The text of an id, empty when it has none.
std::string Text(int id);
// The runtime's composite format of a text id with arguments; the text itself when malformed.
std::string Format1(int id, const std::string& arg);
// An int value of the parameter bag; nullopt when absent.
std::optional<int> IntParam(UIParameter::EParamType key);
void SetIntParam(UIParameter::EParamType key, int value);

// The first key of the character, when it has run out while its state is Use, becomes Expires and
// the keys are sorted again; then, with the server connection on and more than 5 s of real time
// since `sendRefreshTime` (which is stamped anew), the key info is asked again (RefreshTicket),
// otherwise `redraw` runs. Returns the first key's time left in seconds (negative once expired),
// nullopt when the character holds no key.
inline constexpr double kKeyRefreshThrottle = 5.0;
std::optional<double> ExpireFirstKey(CharData& c, double& sendRefreshTime,
                                     const std::function<void()>& redraw);

// Whether a texture exists in a bundle (the resource manager by default; tests set their own).
using TextureProbe = std::function<bool(const std::string& bundle, const std::string& path)>;
void SetTextureProbe(TextureProbe probe);
bool TextureExists(const std::string& bundle, const std::string& path);

}  // namespace lobbyscreens
}  // namespace quor
