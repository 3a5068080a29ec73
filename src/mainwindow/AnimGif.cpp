#include "AnimGif.h"

#include "CutGifDecoder.h"
#include "Dialogs.h"
#include "GifFrameSplitter.h"
#include "ImageBox.h"
#include "TickGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace kwolte {

namespace {

// A picture beside the grid has no business being this big; reading it whole
// would only risk running out of memory.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

// Every frame's picture is the whole logical screen, so a small file of many
// tiny frames on a huge screen would be decoded into far more memory than the
// file itself takes: all frames together may hold no more pixels than the
// largest single picture the decoder accepts.
constexpr qint64 MaxPixelsOfAllFrames = CutGifDecoder::MaxPixels;

bool isOrdinaryFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

} // namespace

AnimGif::AnimGif(ImageBox* member0, Dialogs& dialogs, std::function<void()> pumpEvents, QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_pumpEvents(std::move(pumpEvents)), m_timer(this)
{
    m_members.append(member0);
    if (member0)
        member0->setKeepScaled(true);
    m_timer.setObjectName(QStringLiteral("tmrAnimGif"));
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &AnimGif::tick);
}

std::function<void()> AnimGif::pendingEventsPump()
{
    return [] { QCoreApplication::processEvents(); };
}

ImageBox* AnimGif::member(int k) const
{
    return k >= 0 && k < m_members.size() ? m_members.at(k).data() : nullptr;
}

void AnimGif::laadAnimGif(const QString& fileName)
{
    // Window events run while a file is split; one of them may call again.
    TickGuard guard(m_loading);
    if (!guard)
        return;

    QString path = fileName;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!isOrdinaryFile(path)) {
        showFailure();
        return;
    }

    setTimerEnabled(false);
    removeAddedMembers();

    QByteArray bytes;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize) {
            showFailure();
            return;
        }
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            showFailure();
            return;
        }
    }

    GifFrameSplitter splitter(std::move(bytes));
    if (!splitter.isValid() || !split(splitter)) {
        showFailure();
        return;
    }

    m_currentFrame = 0;
    m_lastFrame = memberCount() - 1;
    // A first delay beyond 16 bits leaves the interval as it was.
    bool ok = false;
    const short interval = member(0) ? member(0)->tag().toShort(&ok) : 0;
    if (ok)
        setTimerInterval(interval);
    setTimerEnabled(true);
}

bool AnimGif::split(GifFrameSplitter& splitter)
{
    m_pixelsHeld = 0;
    m_stack = QImage();
    const QByteArray header = splitter.headerPart();
    int k = 0;
    QByteArray piece;
    for (;;) {
        const bool found = splitter.nextPiece(&piece);
        if (found && !makeFrame(k++, header, piece))
            return false;
        if (m_pumpEvents)
            m_pumpEvents();
        if (!found)
            break;
    }
    bool whole = true;
    if (const auto last = splitter.lastPiece())
        whole = makeFrame(k, header, *last);
    m_stack = QImage();  // every overlay holds its own by now
    return whole;
}

bool AnimGif::makeFrame(int k, const QByteArray& header, const QByteArray& piece)
{
    ImageBox* const first = member(0);
    if (!first)
        return false;

    // The frame file lives only until its picture is loaded, whatever happens.
    const FrameFile frameFile(header + piece, m_places);
    if (!frameFile.isWritten())
        return false;

    const std::optional<int> delay = GifFrameSplitter::delayMs(piece);
    if (!delay)
        return false;

    // A later frame's head must reach its Image Left/Top, as before, even
    // though the member no longer moves by them.
    if (k >= 1 && !GifFrameSplitter::offset(piece))
        return false;

    ImageBox* box = first;
    if (k >= 1) {
        // The decoded picture already holds the frame at its Image Left/Top on
        // the logical screen; moving the member by it as well would draw every
        // overlay at twice its offset.
        box = new ImageBox(first->parentWidget());
        box->setObjectName(QStringLiteral("imgAnimGif%1").arg(k));
        box->setStretch(true);  // as the design's member 0
        // An overlay draws a small part of the screen; showing it repaints just that.
        box->setOnlyDrawnPart(true);
        box->setKeepScaled(true);
        box->setGeometry(first->geometry());
        box->hide();
        m_members.append(box);
        box->raise();
    }
    box->setTag(QString::number(*delay));

    const QImage picture = CutGifDecoder::decode(frameFile.readBack());
    if (picture.isNull())
        return false;
    m_pixelsHeld += qint64(picture.width()) * picture.height();
    if (m_pixelsHeld > MaxPixelsOfAllFrames)
        return false;
    box->setPicture(picture);
    if (k == 0) {
        m_stack = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } else if (picture.size() == m_stack.size()) {
        QPainter p(&m_stack);
        p.drawImage(0, 0, picture);
        p.end();
        box->setStack(m_stack);
    }
    return true;
}

void AnimGif::removeAddedMembers()
{
    const int count = memberCount();
    for (int k = 1; k < count; ++k)
        delete m_members.at(k).data();
    m_members.resize(qMin(count, 1));
}

void AnimGif::showFailure()
{
    ImageBox* const first = member(0);
    m_dialogs.message(first ? first->window() : nullptr, QStringLiteral("Bestand niet gevonden."),
                      QStringLiteral("OEPS ! EEN FOUT !"), BoxIcon::Exclamation, BoxButtons::Ok);
}

void AnimGif::tick()
{
    TickGuard guard(m_tickBusy);
    if (!guard)
        return;

    if (m_currentFrame < m_lastFrame) {
        ++m_currentFrame;
        if (ImageBox* box = member(m_currentFrame))
            box->show();
    } else {
        m_currentFrame = 0;
        const int count = memberCount();
        for (int k = 1; k < count; ++k) {
            if (ImageBox* box = member(k))
                box->hide();
        }
    }
    if (ImageBox* box = member(m_currentFrame)) {
        bool ok = false;
        const int ms = box->tag().toInt(&ok);
        if (ok)
            setTimerInterval(ms);
    }
}

void AnimGif::setTimerEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_enabled && m_interval > 0)
        m_timer.start();
    else
        m_timer.stop();
}

void AnimGif::setTimerInterval(int ms)
{
    // A QTimer with interval 0 fires on every pass of the event loop, where the
    // animation wants no further ticks: such an interval stops the timer object
    // while the animation stays enabled.
    m_interval = qMax(0, ms);
    m_timer.setInterval(m_interval);
    if (m_interval == 0)
        m_timer.stop();
    else if (m_enabled && !m_timer.isActive())
        m_timer.start();
}

} // namespace kwolte
#include "moc_AnimGif.cpp"
