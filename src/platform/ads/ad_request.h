#pragma once
// One advert request: string extras the network reads (for example "npa" = "1", which asks for
// non-personalised adverts). Built with AdRequest::Builder; a plain value afterwards.

#include <QMap>
#include <QString>

namespace quorvane {

inline constexpr char kNonPersonalizedExtra[] = "npa";

class AdRequest {
  public:
    class Builder {
      public:
        // A key given twice keeps the last value.
        Builder& AddExtra(const QString& key, const QString& value);
        [[nodiscard]] AdRequest Build() const { return AdRequest(extras_); }

      private:
        QMap<QString, QString> extras_;
    };

    AdRequest() = default;
    [[nodiscard]] const QMap<QString, QString>& Extras() const { return extras_; }
    // True when the request carries "npa" = "1".
    [[nodiscard]] bool AsksNonPersonalized() const;
    bool operator==(const AdRequest&) const = default;

  private:
    explicit AdRequest(QMap<QString, QString> extras) : extras_(std::move(extras)) {}
    QMap<QString, QString> extras_;
};

}  // namespace quorvane
