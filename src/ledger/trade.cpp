/*
 * Captions of account kinds and trade sides, read back from a cell's text, and the key by which an
 * import matches a trade already held.
 */
#include "ledger/trade.h"

namespace AccountKinds {

QList<AccountKind> all()
{
    return {AccountKind::SpecifiedWithholding, AccountKind::SpecifiedNoWithholding,
            AccountKind::General, AccountKind::NisaGrowth, AccountKind::NisaTsumitate};
}

QString caption(AccountKind kind)
{
    switch (kind) {
    case AccountKind::SpecifiedWithholding:
        return u"特定・源泉徴収あり"_qs;
    case AccountKind::SpecifiedNoWithholding:
        return u"特定・源泉徴収なし"_qs;
    case AccountKind::General:
        return u"一般"_qs;
    case AccountKind::NisaGrowth:
        return u"NISA成長投資枠"_qs;
    case AccountKind::NisaTsumitate:
        return u"NISAつみたて投資枠"_qs;
    }
    // A value outside the listed kinds gets an empty caption.
    return {};
}

std::optional<AccountKind> fromCaption(const QString &text)
{
    // Only surrounding spaces are forgiven; the rest must match a caption exactly, else nothing is
    // returned.
    const QString wanted = text.trimmed();
    for (AccountKind kind : all()) {
        if (caption(kind) == wanted)
            return kind;
    }
    return std::nullopt;
}

} // namespace AccountKinds

namespace TradeSides {

QString caption(TradeSide side)
{
    return side == TradeSide::Buy ? u"買"_qs : u"売"_qs;
}

std::optional<TradeSide> fromCaption(const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted == caption(TradeSide::Buy))
        return TradeSide::Buy;
    if (wanted == caption(TradeSide::Sell))
        return TradeSide::Sell;
    return std::nullopt;
}

} // namespace TradeSides

QString Trade::duplicateKey() const
{
    // The key joins the ISO date, plain decimal texts and captions, so a quantity typed as "1,000"
    // and one stored as "1000" give the same key; fee, currency, broker and 受渡日 are not part of
    // it.
    const QString security = code.trimmed().isEmpty() ? name.trimmed() : code.trimmed();
    // A separator no field holds, so that no two different trades join to the same key.
    const QChar separator(u'\x1f');
    return QStringList{tradeDate.toString(Qt::ISODate),
                       security,
                       TradeSides::caption(side),
                       quantity.toString(),
                       unitPrice.toString(),
                       AccountKinds::caption(account)}
        .join(separator);
}
