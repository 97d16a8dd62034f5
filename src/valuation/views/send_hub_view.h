#pragma once

#include "valuation/send_method.h"
#include "valuation/zalo_link.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class AdaptiveGrid;
class QAbstractButton;
class CoalescedCall;
class QVBoxLayout;
class TextLabel;

// What the hub does outside itself; tests hand in their own.
struct SendHubEnv {
    std::function<ZaloDecision()> openZalo;
    // Shows the files selected in the file manager.
    std::function<void(const QStringList& files)> reveal;
    // Puts text on the clipboard.
    std::function<void(const QString& text)> copy;
    std::function<void(const QUrl& url)> openUrl;
    std::function<bool(const QString& address, const QString& subject, const QString& message,
                       const QStringList& files)>
        compose;
    QString mailAddress;
    bool shareAvailable = false;
    QString home;

    static SendHubEnv program();
};

// The ways of handing a prepared request to the shop: each method button hands the files over at
// once, then a guide says what is left to do in the other app. Nothing is sent from here.
class SendHubView : public QWidget {
    Q_OBJECT
public:
    // The message and the e-mail's subject are sent as they were made, in one language.
    SendHubView(QStringList files, QString folder, QString message, QString subject, SendHubEnv env,
                std::optional<SendMethod> picked = std::nullopt,
                std::optional<ZaloDecision> zalo = std::nullopt, int pad = 0,
                const std::function<void()>& onClose = {}, QWidget* parent = nullptr);

    // A method's hand-off, as its button does it.
    void run(SendMethod method);

    const std::optional<SendMethod>& picked() const { return picked_; }
    const std::optional<ZaloDecision>& zalo() const { return zalo_; }
    const QString& note() const { return note_; }
    const QString& copied() const { return copied_; }
    QList<QAbstractButton*> methodButtons() const { return methods_; }
    // The guide's small buttons, in order (rebuilt with the guide).
    QList<QAbstractButton*> guideButtons() const;
    QList<TextLabel*> stepLabels() const;
    TextLabel* savedLabel() const { return saved_; }
    TextLabel* noteLabel() const;

private:
    void refresh();
    void buildGuide();
    void copyText(const QString& text, const QString& which);

    QStringList files_;
    QString folder_;
    QString message_;
    QString subject_;
    SendHubEnv env_;
    std::optional<SendMethod> picked_;
    std::optional<ZaloDecision> zalo_;
    QString note_;
    QString copied_;

    CoalescedCall* refreshLater_;
    QList<QAbstractButton*> methods_;
    QWidget* guide_ = nullptr;
    QVBoxLayout* guideColumn_ = nullptr;
    TextLabel* saved_ = nullptr;
};
