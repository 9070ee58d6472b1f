#pragma once
// For driving the real program from outside (the end-to-end test): while it lives, it writes
// the shown state of the window to a JSON file ten times a second: the pages shown, every
// shown named button and text with its centre in screen coordinates, and the pawns the board
// shows. The file is replaced whole each time, so a reader never sees half of it. Only created
// when the environment variable QUORVANE_SCENE_PROBE names the file.

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace quorvane {

class SceneProbe : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* kEnvironmentVariable = "QUORVANE_SCENE_PROBE";

    SceneProbe(QWidget& window, QString filePath);

    void Write();

  private:
    QWidget& window_;
    QString filePath_;
    QTimer timer_;
};

}  // namespace quorvane
