#include "ui/DocumentBuilder.h"

#include <QCoreApplication>
#include <QPlainTextDocumentLayout>
#include <QTextDocument>

namespace trovine {

std::unique_ptr<QTextDocument> MakePlainTextDocument(const QString& text, const QFont& font,
                                                     const QTextOption& option) {
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    document->setDefaultTextOption(option);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    document->setPlainText(text);
    document->setModified(false);  // setPlainText of a document (not of an editor) leaves it set
    return document;
}

DocumentBuilder::DocumentBuilder(QObject& receiver, std::function<void()> ready)
    : receiver_(receiver), ready_(std::move(ready)), worker_(std::make_unique<QObject>()) {
    thread_.setObjectName(QStringLiteral("DocumentBuilder"));
    worker_->moveToThread(&thread_);
    thread_.start();
}

DocumentBuilder::~DocumentBuilder() {
    Cancel();  // builds still queued see this and do nothing
    WaitForQueuedJobs();
    thread_.quit();
    thread_.wait();
}

void DocumentBuilder::Start(std::string text, const QFont& font, const QTextOption& option) {
    const std::uint64_t request = ++request_;
    QMetaObject::invokeMethod(worker_.get(), [this, text = std::move(text), font, option, request] {
        Build(text, font, option, request);
    });
}

void DocumentBuilder::Cancel() {
    ++request_;
    const std::lock_guard lock(mutex_);
    built_.reset();
}

void DocumentBuilder::Build(const std::string& text, const QFont& font, const QTextOption& option,
                            std::uint64_t request) {
    if (request != request_) {
        return;  // superseded while it waited
    }
    std::unique_ptr<QTextDocument> document =
        MakePlainTextDocument(QString::fromStdString(text), font, option);
    if (request != request_) {
        return;  // superseded while it was built: deleted here, on its own thread
    }
    document->moveToThread(QCoreApplication::instance()->thread());
    {
        const std::lock_guard lock(mutex_);
        built_ = std::move(document);
        builtRequest_ = request;
    }
    QMetaObject::invokeMethod(&receiver_, ready_, Qt::QueuedConnection);
}

std::unique_ptr<QTextDocument> DocumentBuilder::Take(bool wait) {
    if (wait) {
        // The worker runs its jobs in order: once this empty one has run, so has the build.
        QMetaObject::invokeMethod(
            worker_.get(), [] {}, Qt::BlockingQueuedConnection);
    }
    const std::lock_guard lock(mutex_);
    if (builtRequest_ != request_) {
        built_.reset();  // superseded after it was handed over to this thread
    }
    return std::move(built_);
}

void DocumentBuilder::Dispose(std::unique_ptr<QTextDocument> document) {
    document->setParent(nullptr);
    document->moveToThread(&thread_);
    QMetaObject::invokeMethod(worker_.get(), [document = document.release()] { delete document; });
}

void DocumentBuilder::WaitForQueuedJobs() {
    // The worker runs its jobs in order: once this empty one has run, so have the others.
    QMetaObject::invokeMethod(
        worker_.get(), [] {}, Qt::BlockingQueuedConnection);
}

}  // namespace trovine
