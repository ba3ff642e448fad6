#ifndef qTarnelTerminologiesModuleWidget_h
#define qTarnelTerminologiesModuleWidget_h

#include <qTarnelAbstractModuleWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qTarnelTerminologiesModuleWidgetPrivate;

/// \brief Panel of the Terminologies module: the loaded terminologies
/// (categories, their types and type modifiers) and anatomic region
/// contexts (regions and their modifiers) as a tree, filtered by a search
/// text, refilled whenever the loaded contexts change.
class qTarnelTerminologiesModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelTerminologiesModuleWidget(QWidget* parent = nullptr);
  ~qTarnelTerminologiesModuleWidget() override;

public Q_SLOTS:
  /// Fills the tree again from the logic, keeping the items that match the
  /// search text (and the branches that lead to them).
  void updateContextTree();

protected:
  void setup() override;

  QScopedPointer<qTarnelTerminologiesModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTerminologiesModuleWidget);
  Q_DISABLE_COPY(qTarnelTerminologiesModuleWidget);
};

#endif
