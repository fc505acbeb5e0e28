// Shell texts from the catalogue and the application's identity.
#include "app/ShellTexts.h"

#include "common/Identity.h"
#include "text/LangageSet.h"

QString MainCaption() {
    return AppTitle() + u' ' + VersionText();
}

QString VersionLabelText() {
    return MessageText(5) + QStringLiteral("  ") + VersionText();
}

QString SampleCountText(std::size_t count) {
    return QString::number(count) + StatusWord(17);
}
