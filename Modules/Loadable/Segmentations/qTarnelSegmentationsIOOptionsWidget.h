#ifndef qTarnelSegmentationsIOOptionsWidget_h
#define qTarnelSegmentationsIOOptionsWidget_h

#include "qTarnelSegmentationsModuleExport.h"

#include <qTarnelIOOptionsWidget.h>

#include <QScopedPointer>

class qTarnelSegmentationsIOOptionsWidgetPrivate;

/// \brief Options of a segmentation file in the add-data dialog: automatic
/// segment opacities ("autoOpacities", from the setting
/// "Segmentations/AutoOpacities" when stored) and a colour table
/// ("colorNodeID").
class QTARNELSEGMENTATIONSMODULE_EXPORT qTarnelSegmentationsIOOptionsWidget : public qTarnelIOOptionsWidget
{
  Q_OBJECT
public:
  typedef qTarnelIOOptionsWidget Superclass;
  explicit qTarnelSegmentationsIOOptionsWidget(QWidget* parent = nullptr);
  ~qTarnelSegmentationsIOOptionsWidget() override;

public Q_SLOTS:
  /// Writes "autoOpacities" (the check box) and "colorNodeID" (the chosen
  /// colour table, empty for none).
  void updateProperties();

protected:
  QScopedPointer<qTarnelSegmentationsIOOptionsWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentationsIOOptionsWidget);
  Q_DISABLE_COPY(qTarnelSegmentationsIOOptionsWidget);
};

#endif
