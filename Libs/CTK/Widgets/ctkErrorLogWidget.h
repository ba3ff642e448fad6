#ifndef ctkErrorLogWidget_h
#define ctkErrorLogWidget_h

#include "ctkWidgetsExport.h"

#include "ctkErrorLogLevel.h"

#include <QWidget>
#include <QScopedPointer>

class QAbstractButton;
class QTableView;
class QTextEdit;
class ctkErrorLogAbstractModel;
class ctkErrorLogWidgetPrivate;

/// \brief Shows the messages of an error-log model in a table, with the
/// description of the selected message below (or beside) it, buttons that
/// show only some levels, and a button that clears the log.
///
/// userViewed() is emitted when the user looks at the messages: the widget
/// is shown or a message is selected.
class CTKWIDGETS_EXPORT ctkErrorLogWidget : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(Qt::Orientation layoutOrientation READ layoutOrientation WRITE setLayoutOrientation)
  Q_PROPERTY(ctkErrorLogLevel::LogLevels shownLevels READ shownLevels WRITE setShownLevels)

public:
  explicit ctkErrorLogWidget(QWidget* parentWidget = nullptr);
  ~ctkErrorLogWidget() override;

  ctkErrorLogAbstractModel* errorLogModel() const;
  /// The model is not owned.
  void setErrorLogModel(ctkErrorLogAbstractModel* model);

  Qt::Orientation layoutOrientation() const;
  void setLayoutOrientation(Qt::Orientation orientation);

  /// Levels whose rows are shown.
  ctkErrorLogLevel::LogLevels shownLevels() const;
  void setShownLevels(ctkErrorLogLevel::LogLevels levels);

  QTableView* tableView() const;
  QTextEdit* descriptionView() const;
  /// Rows shown with the current level choice.
  int visibleEntryCount() const;

public Q_SLOTS:
  void setAllEntriesVisible(bool visibility = true);
  void setErrorEntriesVisible(bool visibility);
  void setWarningEntriesVisible(bool visibility);
  void setInfoEntriesVisible(bool visibility);
  void setUnknownEntriesVisible(bool visibility);
  void removeEntries();

Q_SIGNALS:
  void userViewed();

protected Q_SLOTS:
  void onRowsInserted();
  void onSelectionChanged();

protected:
  void showEvent(QShowEvent* event) override;

  QScopedPointer<ctkErrorLogWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkErrorLogWidget)
  Q_DISABLE_COPY(ctkErrorLogWidget)
};

#endif
