/*
 * Lets a message box remember its answer and skip being shown the next time. A clicked button goes
 * through rememberAnswer(), which turns it into an exec() code and stores it in QSettings under
 * the key, or in the object when there is no key. exec() asks storedAnswer() first and returns
 * that code without showing anything. The value -1 means "no answer" throughout, so forgetting an
 * answer is done by storing -1.
 */
#include "ctkMessageBox.h"

#include <QCheckBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>

class ctkMessageBoxPrivate
{
  Q_DECLARE_PUBLIC(ctkMessageBox);

protected:
  ctkMessageBox* const q_ptr;

public:
  explicit ctkMessageBoxPrivate(ctkMessageBox& object)
    : q_ptr(&object)
  {
  }
  void init();
  /// The remembered answer, -1 when none.
  int storedAnswer() const;
  /// The exec() code of the first accept/yes button, -1 when none.
  int acceptCode() const;
  int codeOf(QAbstractButton* button) const;
  static bool isRemembered(QMessageBox::ButtonRole role);
  /// Stores the answer of button when the box is checked and its role counts.
  void rememberAnswer(QAbstractButton* button);

  QString DontShowAgainSettingsKey;
  QCheckBox* DontShowAgainCheckBox = nullptr;
  // The wanted visibility, kept apart because the check box itself reports not visible until the
  // dialog is shown.
  bool DontShowAgainVisible = false;
  /// Remembered answer of a box without key.
  int SessionAnswer = -1;
};

void ctkMessageBoxPrivate::init()
{
  Q_Q(ctkMessageBox);
  DontShowAgainCheckBox = new QCheckBox(ctkMessageBox::tr("Don't show this message again"));
  DontShowAgainCheckBox->setObjectName(QStringLiteral("DontShowAgainCheckBox"));
  DontShowAgainCheckBox->setChecked(false);
  q->setCheckBox(DontShowAgainCheckBox);
  DontShowAgainCheckBox->setVisible(false);
  // Runs for each clicked button; rememberAnswer() decides whether the click counts.
  QObject::connect(q, &QMessageBox::buttonClicked, q, [this](QAbstractButton* button) { rememberAnswer(button); });
}

void ctkMessageBoxPrivate::rememberAnswer(QAbstractButton* button)
{
  Q_Q(ctkMessageBox);
  // With the box checked, Ok has the accept role and is stored as 1024, while Cancel has the
  // reject role and leaves the stored value untouched.
  if (!button || !DontShowAgainCheckBox->isChecked() || !isRemembered(q->buttonRole(button)))
  {
    return;
  }
  const int answer = codeOf(button);
  if (DontShowAgainSettingsKey.isEmpty())
  {
    SessionAnswer = answer;
    return;
  }
  QSettings settings;
  settings.setValue(DontShowAgainSettingsKey, answer);
}

int ctkMessageBoxPrivate::storedAnswer() const
{
  if (DontShowAgainSettingsKey.isEmpty())
  {
    return SessionAnswer;
  }
  QSettings settings;
  bool ok = false;
  // A missing key gives -1 through the default, and a value that is no number gives -1 through ok,
  // so a damaged setting makes the box show again.
  const int value = settings.value(DontShowAgainSettingsKey, -1).toInt(&ok);
  return ok ? value : -1;
}

// Gives standard buttons their enum value and custom buttons their index: with two custom buttons
// besides Ok, the first is 0 and the second 1, wherever Ok stands.
int ctkMessageBoxPrivate::codeOf(QAbstractButton* button) const
{
  Q_Q(const ctkMessageBox);
  const QMessageBox::StandardButton standard = q->standardButton(button);
  if (standard != QMessageBox::NoButton)
  {
    return standard;
  }
  // Custom buttons answer with their index among the custom buttons, in
  // the order they were added (the order of the button box's children).
  QDialogButtonBox* box = q->findChild<QDialogButtonBox*>();
  if (!box)
  {
    return -1;
  }
  int index = 0;
  for (QAbstractButton* b : box->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
  {
    // Counting a standard button or the check box would shift the index of the custom buttons
    // after it.
    if (q->standardButton(b) != QMessageBox::NoButton || b == DontShowAgainCheckBox)
    {
      continue;
    }
    if (b == button)
    {
      return index;
    }
    ++index;
  }
  // The button is not in the button box; storing this value amounts to remembering nothing.
  return -1;
}

int ctkMessageBoxPrivate::acceptCode() const
{
  Q_Q(const ctkMessageBox);
  for (QAbstractButton* button : q->buttons())
  {
    const QMessageBox::ButtonRole role = q->buttonRole(button);
    if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole)
    {
      return codeOf(button);
    }
  }
  return -1;
}

bool ctkMessageBoxPrivate::isRemembered(QMessageBox::ButtonRole role)
{
  // The reject role is left out on purpose of the rule: a cancelled question is asked again.
  return role == QMessageBox::AcceptRole || role == QMessageBox::YesRole || role == QMessageBox::NoRole;
}

//-----------------------------------------------------------------------------
ctkMessageBox::ctkMessageBox(QWidget* newParent)
  : QMessageBox(newParent)
  , d_ptr(new ctkMessageBoxPrivate(*this))
{
  Q_D(ctkMessageBox);
  d->init();
}

ctkMessageBox::ctkMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
  QWidget* parent, Qt::WindowFlags f)
  : QMessageBox(icon, title, text, buttons, parent, f)
  , d_ptr(new ctkMessageBoxPrivate(*this))
{
  Q_D(ctkMessageBox);
  d->init();
}

ctkMessageBox::~ctkMessageBox() = default;

bool ctkMessageBox::dontShowAgain() const
{
  Q_D(const ctkMessageBox);
  // Reports a stored answer, not the check box: a box that is checked but not yet answered gives
  // false.
  return d->storedAnswer() != -1;
}

void ctkMessageBox::setDontShowAgain(bool dontShow)
{
  Q_D(ctkMessageBox);
  d->DontShowAgainCheckBox->setChecked(dontShow);
  // The buttons must be added before this is called with true, since the answer is taken from the
  // first accept or yes button.
  const int answer = dontShow ? d->acceptCode() : -1;
  // Returning here leaves an earlier stored answer as it was; storing -1 would erase it.
  if (dontShow && answer == -1)
  {
    qWarning() << "ctkMessageBox::setDontShowAgain: no accept or yes button to remember";
    return;
  }
  if (d->DontShowAgainSettingsKey.isEmpty())
  {
    d->SessionAnswer = answer;
    return;
  }
  QSettings settings;
  settings.setValue(d->DontShowAgainSettingsKey, answer);
}

void ctkMessageBox::setDontShowAgainVisible(bool visible)
{
  Q_D(ctkMessageBox);
  d->DontShowAgainVisible = visible;
  d->DontShowAgainCheckBox->setVisible(visible);
}

bool ctkMessageBox::isDontShowAgainVisible() const
{
  Q_D(const ctkMessageBox);
  return d->DontShowAgainVisible;
}

QString ctkMessageBox::dontShowAgainSettingsKey() const
{
  Q_D(const ctkMessageBox);
  return d->DontShowAgainSettingsKey;
}

void ctkMessageBox::setDontShowAgainSettingsKey(const QString& key)
{
  Q_D(ctkMessageBox);
  d->DontShowAgainSettingsKey = key;
  // An empty key leaves the visibility alone, so a box without key can still offer the choice for
  // its own lifetime.
  if (!key.isEmpty())
  {
    setDontShowAgainVisible(true);
  }
}

int ctkMessageBox::exec()
{
  Q_D(ctkMessageBox);
  const int remembered = d->storedAnswer();
  if (remembered != -1)
  {
    // Answer without showing; a box deleted on close goes as if closed.
    if (testAttribute(Qt::WA_DeleteOnClose))
    {
      // Deletion waits for the event loop, so the members used below are still valid.
      deleteLater();
    }
    // Keeps result() in step with the returned code, as after a real exec().
    setResult(remembered);
    return remembered;
  }
  // A check mark left from an earlier run, such as one ended with Cancel, must not carry over to
  // this one.
  d->DontShowAgainCheckBox->setChecked(false);
  return QMessageBox::exec();
}

void ctkMessageBox::setVisible(bool visible)
{
  Q_D(ctkMessageBox);
  if (visible)
  {
    // Applied at each showing, so the check box follows the wanted state however the dialog is
    // opened.
    d->DontShowAgainCheckBox->setVisible(d->DontShowAgainVisible);
  }
  QMessageBox::setVisible(visible);
}

bool ctkMessageBox::confirmExit(const QString& dontShowAgainKey, QWidget* parentWidget)
{
  ctkMessageBox box(parentWidget);
  box.setWindowTitle(tr("Exit"));
  box.setIcon(QMessageBox::Question);
  box.setText(tr("Are you sure you want to exit?"));
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Ok);
  // Without a key the local box would forget the choice on return, so the check box is not
  // offered.
  box.setDontShowAgainVisible(!dontShowAgainKey.isEmpty());
  box.setDontShowAgainSettingsKey(dontShowAgainKey);
  // Ok is the only answer here that can be remembered, so a stored choice means leaving without
  // being asked, and Cancel gives false.
  return box.exec() == QMessageBox::Ok;
}
