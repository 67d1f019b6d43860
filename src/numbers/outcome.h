#pragma once

#include <QString>

#include <optional>
#include <utility>

// What a calculation gives: its value, or the message that tells the user why there is none.
// A calculation that fails has written nothing the user sees; the window shows the message.
template<typename T>
class Outcome
{
public:
    Outcome(T value)
        : m_value(std::move(value))
    {}

    static Outcome failure(QString message)
    {
        Outcome outcome;
        outcome.m_message = std::move(message);
        return outcome;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return *m_value; }
    T &value() & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    const T &operator*() const & { return *m_value; }
    T &operator*() & { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T *operator->() { return &*m_value; }

    // The message for the user when there is no value.
    const QString &message() const { return m_message; }

private:
    Outcome() = default;

    std::optional<T> m_value;
    QString m_message;
};
