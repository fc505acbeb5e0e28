// Texts of the desktop shell's windows that are put together from the catalogue.
#pragma once

#include <QString>
#include <cstddef>

// The main window's caption: "Varnel Controller v2.00".
QString MainCaption();

// The version window's version label: "ｱﾌﾟﾘｹｰｼｮﾝｿﾌﾄ ﾊﾞｰｼｮﾝ  v2.00" (two blanks).
QString VersionLabelText();

// The sample count a data window shows: "1234点".
QString SampleCountText(std::size_t count);
