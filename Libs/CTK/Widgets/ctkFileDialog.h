#ifndef ctkFileDialog_h
#define ctkFileDialog_h

#include "ctkWidgetsExport.h"

#include <QFileDialog>
#include <QScopedPointer>

class QPushButton;
class ctkFileDialogPrivate;

/// \brief A file dialog (never the native one) with an optional widget
/// under the file list, e.g. reading or writing options, and control over
/// its accept button.
class CTKWIDGETS_EXPORT ctkFileDialog : public QFileDialog
{
  Q_OBJECT

public:
  explicit ctkFileDialog(QWidget* parent = nullptr, const QString& caption = QString(),
    const QString& directory = QString(), const QString& filter = QString());
  ~ctkFileDialog() override;

  /// Puts widget (owned by the dialog from then on) under the file list,
  /// with label on its left.
  void setBottomWidget(QWidget* widget, const QString& label = QString());
  QWidget* bottomWidget() const;

  /// The accept (Open/Save) button.
  QPushButton* acceptButton() const;
  bool eventFilter(QObject* obj, QEvent* event) override;

public Q_SLOTS:
  /// Enables or disables the accept button; it stays so while the
  /// selection changes.
  void setAcceptButtonEnable(bool enable);
  void accept() override;

Q_SIGNALS:
  /// The selected files changed (full paths).
  void fileSelectionChanged(const QStringList& selected);

protected Q_SLOTS:
  void onSelectionChanged();

protected:
  QScopedPointer<ctkFileDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkFileDialog)
  Q_DISABLE_COPY(ctkFileDialog)
};

#endif
