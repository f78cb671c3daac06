// DocumentBuilder: makes the preview pane's text documents for long texts on a thread of
// its own, so that the window thread only swaps a finished document in. Qt takes about
// 3 µs a line to build a document, 100 ms for a 2 MB source file and a second for 20 MB.
//
// Deleting a long document takes a while too, so the builder deletes the documents the
// pane has done with.
//
// The pane (CEditEx) owns one builder. Each Start supersedes the requests before it: a
// superseded document is deleted and never handed over. A finished document is moved to
// the window thread and announced there; Take hands it to the caller, who owns it.
#pragma once

#include <QFont>
#include <QTextOption>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class QTextDocument;

namespace trovine {

// A document for a QPlainTextEdit holding text, with the given default font and options.
std::unique_ptr<QTextDocument> MakePlainTextDocument(const QString& text, const QFont& font,
                                                     const QTextOption& option);

class DocumentBuilder final {
public:
    // ready runs on the window thread, in receiver's context, when a document is built.
    DocumentBuilder(QObject& receiver, std::function<void()> ready);
    // Waits for the jobs in progress and deletes whatever was not taken.
    ~DocumentBuilder();
    DocumentBuilder(const DocumentBuilder&) = delete;
    DocumentBuilder& operator=(const DocumentBuilder&) = delete;

    // Starts making MakePlainTextDocument of text (UTF-8), with font and option.
    void Start(std::string text, const QFont& font, const QTextOption& option);
    // Drops the request in progress, if any.
    void Cancel();
    // The document of the last Start once it is built, else nullptr. With wait, waits
    // for it first (unless the request was cancelled).
    std::unique_ptr<QTextDocument> Take(bool wait);
    // Deletes a document of the window thread on the builder's thread.
    void Dispose(std::unique_ptr<QTextDocument> document);

private:
    void Build(const std::string& text, const QFont& font, const QTextOption& option,
               std::uint64_t request);
    void WaitForQueuedJobs();

    QObject& receiver_;
    std::function<void()> ready_;
    QThread thread_;
    std::unique_ptr<QObject> worker_;         // lives on thread_; jobs run in its context
    std::atomic<std::uint64_t> request_ = 0;  // the number of the last Start or Cancel

    std::mutex mutex_;  // guards the two below
    std::unique_ptr<QTextDocument> built_;
    std::uint64_t builtRequest_ = 0;
};

}  // namespace trovine
