#ifndef qTarnelSegmentationsNodeWriterOptionsWidget_h
#define qTarnelSegmentationsNodeWriterOptionsWidget_h

#include "qTarnelSegmentationsModuleExport.h"

#include <qTarnelNodeWriterOptionsWidget.h>

#include <QScopedPointer>

class QCheckBox;
class qTarnelSegmentationsNodeWriterOptionsWidgetPrivate;

/// \brief Save options of a segmentation: the compression controls of the
/// node writer and "Crop to minimum extent" ("cropToMinimumExtent"), shown
/// as the node's segmentation storage node has it.
class QTARNELSEGMENTATIONSMODULE_EXPORT qTarnelSegmentationsNodeWriterOptionsWidget
  : public qTarnelNodeWriterOptionsWidget
{
  Q_OBJECT
public:
  typedef qTarnelNodeWriterOptionsWidget Superclass;
  explicit qTarnelSegmentationsNodeWriterOptionsWidget(QWidget* parent = nullptr);
  ~qTarnelSegmentationsNodeWriterOptionsWidget() override;

  /// Also shows and records "cropToMinimumExtent".
  void updateGUI(const qTarnelIO::IOProperties& ioProperties) override;

public Q_SLOTS:
  void setObject(vtkObject* object) override;
  virtual void setCropToMinimumExtent(bool crop);

protected:
  QScopedPointer<qTarnelSegmentationsNodeWriterOptionsWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentationsNodeWriterOptionsWidget);
  Q_DISABLE_COPY(qTarnelSegmentationsNodeWriterOptionsWidget);
};

#endif
