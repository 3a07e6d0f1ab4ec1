// The desktop's printer queues as the print window sees them: their names, the default,
// what a queue's driver reports, and a print target for a queue with the page setup sent.
// ui/qt/qt_printer.* implements it on QPrinter; without it every job goes to a PDF file.
#pragma once
#include "print/print_target.h"
#include <QString>
#include <QStringList>
#include <memory>

struct PageSetup;

struct DriverData {
    int PrClM = 2;           // 1 black and white, 2 colour
    int PrDrc = 1;           // 1 portrait, 2 landscape
    int PrntrQlty = -3;      // -1..-4 or a resolution in dpi
    int PrBth = 0;           // 0 one side, 1 long side, 2 short side
    int PrntrPprSz = 9;      // paper code
    QString device, driver, port;
};

class PrinterQueues {
public:
    virtual ~PrinterQueues() = default;
    virtual QStringList names() const = 0;
    virtual QString defaultName() const = 0;
    // The queue's defaults; false with `error` when the queue cannot be read.
    virtual bool driverData(const QString& queue, DriverData& data, QString& error) const = 0;
    // Whether the queue takes the setup's paper, duplex, colour and quality: empty when it
    // does, else "380" (a refused value) or another reason.
    virtual QString check(const QString& queue, const PageSetup& setup) const = 0;
    // A target that prints on the queue with the setup; null with `error` when refused.
    virtual std::unique_ptr<PrintTarget> open(const QString& queue, const PageSetup& setup,
                                              const QString& title, QString& error) = 0;
};
