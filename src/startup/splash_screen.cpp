#include "startup/splash_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/translation.h"

SplashScreen::SplashScreen(const QString& version, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SplashScreen"));
    setWindowTitle(QStringLiteral("Feltmark 7"));
    setModal(true);

    auto* name = new QLabel(QStringLiteral("Feltmark 7"), this);
    name->setObjectName(QStringLiteral("LblName"));
    QFont big = name->font();
    big.setPointSize(28);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);

    auto* versionLabel = new QLabel(xlate(QStringLiteral("Version")) + QLatin1Char(' ') + version, this);
    versionLabel->setObjectName(QStringLiteral("LblVersion"));
    versionLabel->setAlignment(Qt::AlignCenter);

    Play = new QPushButton(xlate(QStringLiteral("Play")), this);
    Play->setObjectName(QStringLiteral("Play"));
    Play->setDefault(true);
    connect(Play, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->setSpacing(16);
    layout->addWidget(name);
    layout->addWidget(versionLabel);
    layout->addWidget(Play, 0, Qt::AlignHCenter);
}

void ShowStartScreen(QWidget* parent, const QString& version) {
    SplashScreen screen(version, parent);
    screen.exec();
}
