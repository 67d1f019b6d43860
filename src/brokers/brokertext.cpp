/*
 * Applies NFKC compatibility normalization, which makes full-width letters and digits half-width,
 * then trims the surrounding whitespace.
 */
#include "brokers/brokertext.h"

QString BrokerText::normal(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).trimmed();
}
