#ifndef qTarnelTerminologyEditorWidget_h
#define qTarnelTerminologyEditorWidget_h

#include "qTarnelColorsModuleWidgetsExport.h"

#include <qTarnelTerminologyNavigatorWidget.h>

#include <QScopedPointer>
#include <QWidget>

class qTarnelTerminologyEditorWidgetPrivate;

/// \brief Edits the codes of a terminology entry by hand: meaning, value
/// and coding scheme of its category, type, type modifier, anatomic region
/// and region modifier, with the name and colour generated from the
/// terminology. The codes can also be chosen in the terminology selector.
/// Any text is accepted, an empty one too.
class QTARNELCOLORSMODULEWIDGETS_EXPORT qTarnelTerminologyEditorWidget : public QWidget
{
  Q_OBJECT
public:
  typedef QWidget Superclass;
  typedef qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle TerminologyInfoBundle;
  explicit qTarnelTerminologyEditorWidget(QWidget* parent = nullptr);
  ~qTarnelTerminologyEditorWidget() override;

  /// Shows \a info; its name and colour are remembered, to come back when
  /// the automatically generated ones are not used.
  void setTerminologyInfo(const TerminologyInfoBundle& info);
  /// The edited codes, name and colour into \a info.
  void terminologyInfo(TerminologyInfoBundle& info);

public Q_SLOTS:
  /// Chooses the entry in the terminology selector (the typed codes are
  /// kept when the user cancels).
  void onSelectFromTerminology();

protected:
  QScopedPointer<qTarnelTerminologyEditorWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTerminologyEditorWidget);
  Q_DISABLE_COPY(qTarnelTerminologyEditorWidget);
};

#endif
