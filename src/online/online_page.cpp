#include "online/online_page.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "online/mp_options_controller.h"
#include "platform/multiplayer/multiplayer_client.h"

namespace quorvane {

OnlinePage::OnlinePage(const QUrl& serverUrl, FrameLoop& loop, QWidget* parent)
    : QWidget(parent),
      client_(new multiplayer::MultiplayerClient(serverUrl, this)),
      controller_(new MPOptionsController(*client_, loop, this)) {
    setObjectName("OnlinePage");
    // Laid over another page, it must hide what lies beneath.
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    auto* back = new QPushButton(tr("Back"), this);
    back->setObjectName("Back");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(controller_, 1);
    layout->addWidget(back, 0, Qt::AlignHCenter);
    connect(back, &QPushButton::clicked, this, &OnlinePage::BackRequested);
}

// The page goes before the client it listens to.
OnlinePage::~OnlinePage() {
    delete controller_;
}

void OnlinePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first time the page connects by itself, as it starts.
    if (shownBefore_) {
        controller_->Connect();
    }
    shownBefore_ = true;
}

void OnlinePage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    client_->Disconnect();
}

}  // namespace quorvane
