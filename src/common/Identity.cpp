// Identity constants of the Varnel edition.
#include "common/Identity.h"

QString ProductName() {
    return QStringLiteral("Varnel");
}

QString AppTitle() {
    return ProductName() + QStringLiteral(" Controller");
}

QString FormatVersionText(int major, int minor, int revision) {
    // Each number is written in full, so 2.10.3 gives "v2.103".
    return QStringLiteral("v%1.%2%3").arg(major).arg(minor).arg(revision);
}

QString VersionText() {
    return FormatVersionText(VARNEL_VERSION_MAJOR, VARNEL_VERSION_MINOR, VARNEL_VERSION_PATCH);
}
