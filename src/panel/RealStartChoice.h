// RealStartChoice: the real-time start dialog's unit and interval number and the list they give;
// picking an entry leaves the number alone, so a unit switch selects the number last set here.
#pragma once

#include <QString>
#include <QStringList>

class RealStartChoice {
  public:
    // Unit seconds, number 10; the seconds list starts at the logger's shortest interval.
    explicit RealStartChoice(int minimum_interval_seconds);

    // Selects a unit (0 seconds, 1 minutes): the number stays when the unit's list offers it,
    // otherwise it becomes 10.
    void SelectUnit(int unit);

    int Unit() const { return unit_; }
    int Number() const { return number_; }
    // The list of the unit: "2秒" … "59秒" or "1分" … "240分".
    QStringList Entries() const;
    // The entry made of the number and the unit word.
    int SelectedIndex() const;

  private:
    int minimum_interval_seconds_;
    int unit_ = 0;
    int number_ = 10;
};
