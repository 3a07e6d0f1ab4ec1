// QMediaPlayer behind the media player service: files named by path (no command strings),
// its state changes and errors passed on as the service's events.
#include "ui/qt/qt_media_player.h"
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

QtMediaPlayer::QtMediaPlayer() = default;

// The player is made at the first play: a program that plays nothing never starts the
// media framework.
void QtMediaPlayer::ensurePlayer() {
    if (player_)
        return;
    player_ = std::make_unique<QMediaPlayer>();
    audio_ = std::make_unique<QAudioOutput>();
    player_->setAudioOutput(audio_.get());
    connect(player_.get(), &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState) {
        tellPlayingOnce();
    });
    connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        tellPlayingOnce();
        if (s == QMediaPlayer::EndOfMedia && !failed_) {
            tell(Event::Ended);
            if (video_)
                video_->hide();
        } else if (s == QMediaPlayer::InvalidMedia && !failed_) {
            failed_ = true;
            tell(Event::Failed, player_->errorString().isEmpty() ? QStringLiteral("Invalid media")
                                                                 : player_->errorString());
        }
    });
    connect(player_.get(), &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
        if (failed_)
            return;
        failed_ = true;
        player_->stop();
        if (video_)
            video_->hide();
        tell(Event::Failed, text);
    });
}

QtMediaPlayer::~QtMediaPlayer() {
    listener_ = nullptr;
    if (player_)
        player_->stop();
}

// "Playing" is told once per play or resume, and only when the file has really loaded: the
// player reports its playing state before it has read a file that turns out unplayable.
void QtMediaPlayer::tellPlayingOnce() {
    if (failed_ || playingTold_ || player_->playbackState() != QMediaPlayer::PlayingState)
        return;
    const QMediaPlayer::MediaStatus s = player_->mediaStatus();
    if (s != QMediaPlayer::BufferingMedia && s != QMediaPlayer::BufferedMedia && s != QMediaPlayer::LoadedMedia)
        return;
    playingTold_ = true;
    tell(Event::Playing);
}

void QtMediaPlayer::tell(Event event, const QString& text) {
    if (listener_)
        listener_(event, text);
}

void QtMediaPlayer::showVideo(bool video) {
    if (!video) {
        player_->setVideoOutput(nullptr);
        if (video_)
            video_->hide();
        return;
    }
    if (!video_) {
        video_ = std::make_unique<QVideoWidget>();
        video_->setWindowTitle(QStringLiteral("InnerMediaPlayer"));
        video_->resize(640, 360);
    }
    player_->setVideoOutput(video_.get());
    video_->show();
}

void QtMediaPlayer::play(const QString& path, bool video) {
    ensurePlayer();
    playingTold_ = false;
    const bool resume = path == path_ && player_->playbackState() == QMediaPlayer::PausedState && !failed_;
    if (!resume) {
        failed_ = false;
        path_ = path;
        player_->stop();
        showVideo(video);
        // A file is a file: blanks, "#" and "%" in its name are part of the name.
        player_->setSource(QUrl());
        player_->setSource(QUrl::fromLocalFile(path));
        if (failed_)
            return;
    }
    player_->play();
}

void QtMediaPlayer::pause() {
    if (player_)
        player_->pause();
}

void QtMediaPlayer::stop() {
    if (player_)
        player_->stop();
    if (video_)
        video_->hide();
}

void QtMediaPlayer::setListener(std::function<void(Event, const QString& text)> listener) {
    listener_ = std::move(listener);
}
