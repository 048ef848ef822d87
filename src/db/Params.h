/*
 * Param pairs a name with a FieldType tag and a QVariant value. The setAs methods set type and
 * value together, while setValue changes only the value. Params keeps parameters in insertion
 * order with case-insensitive lookup, and Query rebuilds it from a statement's bind names.
 */
#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

namespace zanto::db {

enum class FieldType { Unknown, String, Integer, Float, Currency, DateTime, Boolean, Blob, Memo };

// A named statement parameter. Names compare without regard to case.
class Param {
public:
    Param() = default;
    Param(const QString& name, FieldType type = FieldType::Unknown, const QVariant& value = {})
        : m_name(name), m_type(type), m_value(value) {}

    const QString& name() const { return m_name; }
    FieldType dataType() const { return m_type; }
    void setDataType(FieldType t) { m_type = t; }
    const QVariant& value() const { return m_value; }
    void setValue(const QVariant& v) { m_value = v; }
    // A parameter counts as null whether its value is a typed null or a default-constructed
    // QVariant.
    bool isNull() const { return m_value.isNull() || !m_value.isValid(); }
    // Clearing keeps the name and the data type; only the value goes.
    void clear() { m_value = QVariant(); }

    void setAsFloat(double v) { m_type = FieldType::Float; m_value = v; }
    void setAsInteger(qint64 v) { m_type = FieldType::Integer; m_value = v; }
    void setAsString(const QString& v) { m_type = FieldType::String; m_value = v; }
    void setAsDateTime(const QDateTime& v) { m_type = FieldType::DateTime; m_value = v; }
    void setAsBoolean(bool v) { m_type = FieldType::Boolean; m_value = v; }

    // Both accessors use QVariant conversion, so a non-numeric value reads as 0.0 and an invalid
    // one as an empty string.
    double asFloat() const { return m_value.toDouble(); }
    QString asString() const { return m_value.toString(); }

private:
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
};

class Params {
public:
    Params() = default;
    // The initializer list is taken as is, so duplicate names here are kept, unlike with add.
    Params(std::initializer_list<Param> l) : m_list(l) {}

    int count() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    Param& operator[](int i) { return m_list[i]; }
    const Param& operator[](int i) const { return m_list[i]; }
    const Param* find(const QString& name) const;
    Param* find(const QString& name);
    // Throws DbError when there is no such parameter.
    Param& paramByName(const QString& name);
    const Param& paramByName(const QString& name) const;
    // Adds (or replaces) a parameter.
    Param& add(const Param& p);
    void clear() { m_list.clear(); }
    auto begin() { return m_list.begin(); }
    auto end() { return m_list.end(); }
    auto begin() const { return m_list.begin(); }
    auto end() const { return m_list.end(); }

private:
    QVector<Param> m_list;
};

} // namespace zanto::db
