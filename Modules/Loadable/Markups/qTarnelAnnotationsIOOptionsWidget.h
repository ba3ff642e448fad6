#ifndef qTarnelAnnotationsIOOptionsWidget_h
#define qTarnelAnnotationsIOOptionsWidget_h

#include "qTarnelMarkupsModuleExport.h"

#include <qTarnelIOOptionsWidget.h>

#include <QScopedPointer>

class qTarnelAnnotationsIOOptionsWidgetPrivate;

/// \brief Options of annotation files in the add-data dialog: the node name
/// ("name", one per file, separated by ";") and the kind of markup made
/// ("fiducial", "ruler" or "roi"), guessed from lone letters F, M or R in
/// the file names.
class QTARNELMARKUPSMODULE_EXPORT qTarnelAnnotationsIOOptionsWidget : public qTarnelIOOptionsWidget
{
  Q_OBJECT
public:
  typedef qTarnelIOOptionsWidget Superclass;
  qTarnelAnnotationsIOOptionsWidget(QWidget* parent = nullptr);
  ~qTarnelAnnotationsIOOptionsWidget() override;

public Q_SLOTS:
  void setFileName(const QString& fileName) override;
  void setFileNames(const QStringList& fileNames) override;

protected Q_SLOTS:
  void updateProperties();

protected:
  QScopedPointer<qTarnelAnnotationsIOOptionsWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelAnnotationsIOOptionsWidget);
  Q_DISABLE_COPY(qTarnelAnnotationsIOOptionsWidget);
};

#endif
