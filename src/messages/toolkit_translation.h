#pragma once
// The toolkit's own windows and menus (file, folder, font, colour and print dialogs, the context
// menus of entries) in Brazilian Portuguese, as every window the programs draw themselves.

namespace saldora::message_box {

// Loads the toolkit's Brazilian Portuguese texts into the running application, once. Both
// programs call it at start. False when the translation is not installed: those windows then
// stay in the toolkit's English.
bool loadToolkitTranslation();

} // namespace saldora::message_box
