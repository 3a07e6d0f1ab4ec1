// The desktop's printer queues through Qt PrintSupport (CUPS): the queue names and defaults,
// the driver data of a queue, and a QPrinter print target with the page setup sent.
#pragma once
#include "print/printer_queues.h"

class QtPrinterQueues : public PrinterQueues {
public:
    QStringList names() const override;
    QString defaultName() const override;
    bool driverData(const QString& queue, DriverData& data, QString& error) const override;
    QString check(const QString& queue, const PageSetup& setup) const override;
    std::unique_ptr<PrintTarget> open(const QString& queue, const PageSetup& setup,
                                      const QString& title, QString& error) override;
};

// The paper code of the table whose size is that of `widthMm` x `heightMm` (either way
// round, within 1.5 mm); 256 (user size) when none is.
int paperCodeForSize(double widthMm, double heightMm);
