#ifndef qKSDLMarkupsTestLineWidget_h
#define qKSDLMarkupsTestLineWidget_h

#include "qTarnelTemplateKeyModuleWidgetsExport.h"

#include <qKSDLMarkupsAbstractOptionsWidget.h>

#include <QScopedPointer>

class qKSDLMarkupsTestLineWidgetPrivate;

/// \brief The options section of test lines in the Markups panel: a
/// collapsible "Test Line Settings" section, shown for test-line nodes only.
///
/// A module that adds the type registers a prototype with
/// qKSDLMarkupsOptionsWidgetsFactory; the Markups panel makes its own
/// instance from it.
class QTARNELTEMPLATEKEYMODULEWIDGETS_EXPORT qKSDLMarkupsTestLineWidget : public qKSDLMarkupsAbstractOptionsWidget
{
  Q_OBJECT
  Q_PROPERTY(QString className READ className CONSTANT)

public:
  typedef qKSDLMarkupsAbstractOptionsWidget Superclass;
  using Superclass::setKSDLMarkupsNode;
  explicit qKSDLMarkupsTestLineWidget(QWidget* parent = nullptr);
  ~qKSDLMarkupsTestLineWidget() override;

  /// Shows the section exactly when a test-line node is held.
  void updateWidgetFromKSDL() override;
  QString className() const override { return "qKSDLMarkupsTestLineWidget"; }
  bool canManageKSDLMarkupsNode(vtkKSDLMarkupsNode* node) const override;
  qKSDLMarkupsAbstractOptionsWidget* createInstance() const override { return new qKSDLMarkupsTestLineWidget(); }

  /// Builds the form and hides the section (what the constructor does).
  void setup();

public Q_SLOTS:
  /// Holds \a node when it is a test line, else none; the widget is enabled
  /// exactly when a node of any type was given.
  void setKSDLMarkupsNode(vtkKSDLMarkupsNode* node) override;

protected:
  QScopedPointer<qKSDLMarkupsTestLineWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLMarkupsTestLineWidget);
  Q_DISABLE_COPY(qKSDLMarkupsTestLineWidget);
};

#endif
