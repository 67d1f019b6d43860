#pragma once

#include <QLineEdit>
#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

// Which box of a calculator window holds which member of the texts its calculations work on,
// so that the window reads its boxes into a copy and writes a calculated copy back.
template<typename Texts>
class BoxBinding
{
public:
    using Member = QString Texts::*;

    BoxBinding() = default;
    BoxBinding(std::initializer_list<std::pair<Member, QLineEdit *>> boxes)
        : m_boxes(boxes)
    {}

    Texts read() const
    {
        Texts texts;
        for (const auto &[member, box] : m_boxes)
            texts.*member = box->text();
        return texts;
    }

    // Only boxes whose text changes are touched, so a box being typed in keeps its cursor.
    void write(const Texts &texts) const
    {
        for (const auto &[member, box] : m_boxes) {
            if (box->text() != texts.*member)
                box->setText(texts.*member);
        }
    }

private:
    QList<std::pair<Member, QLineEdit *>> m_boxes;
};
