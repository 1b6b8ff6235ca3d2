#pragma once
// Small pieces of page set-up that the three recorder tabs share.
#include "duration_table.h"

#include <QComboBox>
#include <QString>

namespace recorders {

template <typename Texts>
void FillList(QComboBox* list, const Texts& texts, int selected) {
    for (const auto& text : texts)
        list->addItem(QString::fromUtf8(text));
    list->setCurrentIndex(selected);
}

inline void FillDurationList(QComboBox* list) {
    for (const Duration& d : Durations())
        list->addItem(QString::fromUtf8(d.text));
    list->setCurrentIndex(kDefaultDurationItem);
}

} // namespace recorders
