// The inner media player over QMediaPlayer: sound through the default audio output, the
// pictures of a video in a window of its own.
#pragma once
#include "ui/services.h"
#include <QObject>
#include <QPointer>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;

class QtMediaPlayer : public QObject, public IMediaPlayer {
    Q_OBJECT
public:
    QtMediaPlayer();
    ~QtMediaPlayer() override;
    void play(const QString& path, bool video) override;
    void pause() override;
    void stop() override;
    void setListener(std::function<void(Event, const QString& text)> listener) override;

private:
    void ensurePlayer();
    void tellPlayingOnce();
    void tell(Event event, const QString& text = QString());
    void showVideo(bool video);

    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> audio_;
    std::unique_ptr<QVideoWidget> video_;
    QString path_;
    bool failed_ = false;
    bool playingTold_ = false;   // this play or resume has been told as playing
    std::function<void(Event, const QString&)> listener_;
};
