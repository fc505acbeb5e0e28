// PanelGuiRig: the operation panel on the core rig with the logger firmware model, the panel
// refreshed and enabled through the test front end as the main window does it.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <memory>

#include "app/Twips.h"
#include "panel/PanelWorkflow.h"
#include "panel/PindleBaseForm.h"
#include "panel/PindleStatusPicture.h"
#include "support/FirmwareRig.h"
#include "support/PanelFrontend.h"

class PanelGuiRig : public FirmwareRig<PanelFrontend> {
  public:
    PanelGuiRig() {
        PassFramePausesOnTheClock();
        frontend.update_panel = [this] {
            if (panel) {
                panel->UpdatePindleInfomation();
            }
        };
        frontend.enable_panel = [this](bool enabled) {
            if (panel) {
                panel->setEnabled(enabled);
            }
        };
        panel = std::make_unique<PindleBaseForm>(PanelPartsOf(status, frontend), workflow);
        panel->show();
    }

    template <typename T = QWidget>
    T* Find(QWidget* parent, const char* name) {
        T* child = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    template <typename T = QWidget>
    T* Control(const char* name) {
        return Find<T>(panel.get(), name);
    }
    QAbstractButton* Button(const char* name) { return Control<QAbstractButton>(name); }
    PindleStatusPicture* Picture() { return Control<PindleStatusPicture>("PindleStatusPicture"); }

    // A click as the user makes it (nothing happens on a disabled button).
    static void Click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void Click(const char* name) { Click(Button(name)); }

    // The dialog of a kind that is open now (closed ones wait for their deletion), or null.
    template <typename Dialog>
    Dialog* OpenDialog() {
        for (Dialog* dialog : panel->window()->findChildren<Dialog*>()) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }

    static int Pixels(double twips) { return Twips::ToPixels(twips); }

    PanelWorkflow workflow{status.Presence(), status.Record(), status};
    std::unique_ptr<PindleBaseForm> panel;
};
