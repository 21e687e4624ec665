/*
 * Builds and runs a dialog that edits one channel directly in the memory image. A new number in
 * the channel box leads through txtChannel_Change to loadChannel, which decodes the record into
 * the fields. On the way back, settings kept as text pass through commitChannel and fieldsInto,
 * while settings kept as plain bits go through writeBits. Both take their target from channel(),
 * so the number box decides which record is written. They share the guard loading_ and write
 * nothing while it is above zero. Leaving the receive frequency box creates, updates or deletes
 * the channel.
 */
#include "channels/ChannelEditForm.h"

#include "channels/ChannelEdits.h"
#include "channels/ChannelForm.h"
#include "channels/ChannelRules.h"
#include "channels/ChannelWindows.h"
#include "model/Numbers.h"
#include "model/ToneList.h"
#include "platform/AppHooks.h"
#include "platform/Controls.h"
#include "platform/EditorFlags.h"
#include "platform/FieldTable.h"
#include "platform/KeyCodes.h"
#include "platform/UpDown.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kova {

namespace {

QString noneText() { return LoadLangString(77); }

int channelMaximum() { return Model().eightChannelModel ? 8 : 16; }

// Enabled input boxes have the window colour, greyed ones the button face.
void setFieldEnabled(QWidget *field, bool on)
{
    field->setEnabled(on);
    SetBackColour(field, on ? SysColour::Window : SysColour::ButtonFace);
}

QComboBox *makeList(QWidget *parent, const char *name, bool editable = false)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(editable);
    // Qt's default completer would finish a half-typed tone by itself, and its default insert
    // policy would add typed text to the list on Enter. Both are turned off.
    if (editable) {
        list->setCompleter(nullptr);
        list->setInsertPolicy(QComboBox::NoInsert);
    }
    return list;
}

// Fields set by the program while this is alive write nothing.
class Quiet {
public:
    // A count rather than a flag lets guards nest: loadChannel holds one while
    // rebuildSpMuteBusyLock takes another, and loading_ is back at 0 only when the outer one ends.
    explicit Quiet(int &depth) : depth_(depth) { ++depth_; }
    ~Quiet() { --depth_; }

private:
    int &depth_;
};

} // namespace

ChannelEditForm::ChannelEditForm() : EditorWindow(EditorId::ChannelEditForm)
{
    setObjectName(QStringLiteral("ChannelEditForm"));
    Picture1 = new QFrame(this);
    txtChannel = new QLineEdit(Picture1);
    UpDown1 = new UpDown(Picture1);
    txtRxFreq = new QLineEdit(Picture1);
    txtTxFreq = new QLineEdit(Picture1);
    txtRxFreq->setMaxLength(9);
    txtTxFreq->setMaxLength(9);
    ComDecode = makeList(Picture1, "ComDecode", true);
    ComEncode = makeList(Picture1, "ComEncode", true);
    ComSelSignal = makeList(Picture1, "ComSelSignal");
    ComSPMute = makeList(Picture1, "ComSPMute");
    ComTxPower = makeList(Picture1, "ComTxPower");
    ComWideNarrow = makeList(Picture1, "ComWideNarrow");
    ComBusyLock = makeList(Picture1, "ComBusyLock");
    ComPTTID = makeList(Picture1, "ComPTTID");
    ComAutoDial = makeList(Picture1, "ComAutoDial");
    ChkShift = new QCheckBox(Picture1);
    ChkScanAdd = new QCheckBox(Picture1);
    ChkPriorityChannel = new QCheckBox(Picture1);
    ChkYaKuo = new QCheckBox(Picture1);
    ChkVox = new QCheckBox(Picture1);
    cmdOK = new QPushButton(Picture1);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    buildLayout();
    declareFields();
}

void ChannelEditForm::buildLayout()
{
    auto *grid = new QGridLayout(Picture1);
    auto *channelRow = new QHBoxLayout;
    channelRow->setSpacing(0);
    channelRow->addWidget(txtChannel);
    channelRow->addWidget(UpDown1);
    QWidget *const left[] = {nullptr, txtRxFreq, txtTxFreq, ComDecode, ComEncode, ComSelSignal};
    QWidget *const right[] = {ComSPMute, ComTxPower, ComWideNarrow, ComBusyLock, ComPTTID, ComAutoDial};
    // The six left labels enter labels_ first, then the six right ones; setCaptions and the buddy
    // loop below rely on that order. The empty slot in left stands for the channel row, a layout
    // and not a widget.
    for (int r = 0; r < 6; ++r) {
        auto *label = new QLabel(Picture1);
        labels_ << label;
        grid->addWidget(label, r, 0);
        if (left[r])
            grid->addWidget(left[r], r, 1);
        else
            grid->addLayout(channelRow, r, 1);
    }
    for (int r = 0; r < 6; ++r) {
        auto *label = new QLabel(Picture1);
        labels_ << label;
        grid->addWidget(label, r, 2);
        grid->addWidget(right[r], r, 3);
    }
    QCheckBox *const checks[] = {ChkShift, ChkScanAdd, ChkPriorityChannel, ChkYaKuo, ChkVox};
    // Three boxes fill row 6 and two fill row 7; the integer division (i % 3) * 4 / 3 gives
    // columns 0, 1 and 2.
    for (int i = 0; i < 5; ++i)
        grid->addWidget(checks[i], 6 + i / 3, (i % 3) * 4 / 3);
    grid->addWidget(cmdOK, 8, 3);
    for (int i = 0; i < labels_.size(); ++i)
        labels_[i]->setBuddy(i < 6 ? (left[i] ? left[i] : txtChannel) : right[i - 6]);
}

void ChannelEditForm::setCaptions()
{
    setWindowTitle(caption(48));
    // One string number per label, in labels_ order. The 0 at index 10 marks the PTT ID label,
    // which has a fixed text.
    const int texts[] = {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 0, 70};
    for (int i = 0; i < labels_.size(); ++i)
        labels_[i]->setText(texts[i] ? caption(texts[i]) : QStringLiteral("PTT ID"));
    ChkShift->setText(caption(71));
    ChkScanAdd->setText(caption(72));
    ChkPriorityChannel->setText(caption(73));
    ChkYaKuo->setText(caption(74));
    ChkVox->setText(caption(111));
    cmdOK->setText(caption(75));
}

void ChannelEditForm::declareFields()
{
    FieldTable &f = fields();
    auto frequencyKey = [](int &ascii) {
        if (ascii != key::Return)
            FrequencyKeyFilter(ascii);
    };
    auto toneKey = [](QComboBox *box) {
        return [box](int &ascii) {
            if (ascii != key::Return)
                ToneKeyFilter(box->lineEdit(), ascii);
        };
    };
    // Makes a handler that reads the control when it runs, not now. It captures field and value by
    // copy because it outlives this function.
    auto bits = [this](RecordBits field, auto value) {
        return [this, field, value] { writeBits(static_cast<int>(field), value()); };
    };

    f.add(txtChannel)
        .noContextMenu()
        .selectAllOnFocus()
        .enterMovesFocus()
        .onKeyPress([this](int &ascii) { txtChannel_KeyPress(ascii); })
        .onKeyDown([this](int &code, int shift) { txtChannel_KeyDown(code, shift); })
        .onChange([this] { txtChannel_Change(); })
        .onGotFocus([this] {
            if (txtRxFreq->text().isEmpty())
                clearFields();
        });
    f.add(UpDown1).onUpClick([this] { stepChannel(+1); }).onDownClick([this] { stepChannel(-1); });
    f.add(txtRxFreq)
        .noContextMenu()
        .selectAllOnFocus()
        .enterMovesFocus()
        .help(4101)
        .onKeyPress(frequencyKey)
        .onLostFocus([this] { txtRxFreq_LostFocus(); });
    f.add(txtTxFreq)
        .noContextMenu()
        .selectAllOnFocus()
        .enterMovesFocus()
        .help(4102)
        .onKeyPress(frequencyKey)
        .onChange([this] { txtTxFreq_Change(); })
        .onLostFocus([this] { txtTxFreq_LostFocus(); });
    f.add(ComDecode)
        .enterMovesFocus()
        .help(4103)
        .onKeyPress(toneKey(ComDecode))
        .onClick([this] {
            // commitChannel checks loading_ itself, but rebuildSpMuteBusyLock can write to the
            // record even during a load. loadChannel sets ComDecode before ComSelSignal, so a
            // rebuild at that point could judge the stored mute value by the previous channel's
            // signalling.
            if (loading_)
                return;
            // The rebuild may reset mute or lockout bits, so it goes before the commit, which
            // starts from the record.
            rebuildSpMuteBusyLock();
            commitChannel();
        })
        .writeBack([this] { toneValidate(ComDecode); });
    f.add(ComEncode)
        .enterMovesFocus()
        .help(4104)
        .onKeyPress(toneKey(ComEncode))
        .onClick([this] { commitChannel(); })
        .writeBack([this] { toneValidate(ComEncode); });
    f.add(ComSelSignal)
        .enterMovesFocus()
        .help(4108)
        .onClick([this] {
            if (loading_)
                return;
            rebuildSpMuteBusyLock();
            commitChannel();
        })
        .onLostFocus([this] { commitChannel(); });
    f.add(ComTxPower).enterMovesFocus().help(4105).onClick([this] { commitChannel(); });
    f.add(ComWideNarrow).enterMovesFocus().help(4106).onClick([this] { commitChannel(); });
    // Enter does nothing on the PTT ID list, as on the VOX box.
    f.add(ComPTTID).help(4109).onClick([this] { commitChannel(); });
    auto listIndex = [](QComboBox *box) { return [box] { return box->currentIndex(); }; };
    auto spMute = bits(RecordBits::SpMute, listIndex(ComSPMute));
    f.add(ComSPMute).enterMovesFocus().help(4112).onClick(spMute).onLostFocus(spMute);
    auto busyLock = bits(RecordBits::BusyLock, listIndex(ComBusyLock));
    f.add(ComBusyLock).enterMovesFocus().help(4113).onClick(busyLock).onLostFocus(busyLock);
    // With nothing chosen this gives 0, memory 1, whereas the mute and lockout lists pass on -1,
    // which writeBits refuses.
    auto autoDial = bits(RecordBits::AutoDial, [this] { return std::max(0, ComAutoDial->currentIndex()); });
    f.add(ComAutoDial).enterMovesFocus().help(4117).onClick(autoDial).onLostFocus(autoDial);
    auto ticked = [](QCheckBox *box) { return [box] { return box->isChecked() ? 1 : 0; }; };
    f.add(ChkYaKuo).enterMovesFocus().help(4116).onClick(bits(RecordBits::Compander, ticked(ChkYaKuo)));
    f.add(ChkShift).enterMovesFocus().help(4114).onClick(bits(RecordBits::BeatShift, ticked(ChkShift)));
    f.add(ChkVox).help(4115).onClick(bits(RecordBits::Vox, ticked(ChkVox)));
    f.add(ChkScanAdd).enterMovesFocus().help(4107).onClick([this] { commitChannel(); }).onKeyPress([this](int &) {
        commitChannel();
    });
    f.add(ChkPriorityChannel).enterMovesFocus().help(4115).onClick([this] { priorityClick(); });
    f.add(cmdOK).help(4110).onClick([this] { cmdOK_Click(); });
}

// ---------------------------------------------------------------- the window

void ChannelEditForm::Form_Load()
{
    SetEditorOpen(EditorId::ChannelEditForm, true);
    setStandardIcon();
    setOuterSize(4300, 8400);
    setContainer(Picture1);
    setCaptions();
    {
        // Filling a list can change its selection, which must not be committed. The guard ends
        // before showChannel, because loadChannel takes its own.
        const Quiet quiet(loading_);
        const QStringList tones = MakeToneList();
        FillList(ComDecode, tones);
        FillList(ComEncode, tones);
        FillList(ComSelSignal, SignallingItems());
        FillList(ComSPMute, SpMuteItems(false, false));
        FillList(ComTxPower, TxPowerItems());
        FillList(ComWideNarrow, BandwidthItems());
        FillList(ComBusyLock, BusyLockItems(false));
        pttIdTypeAtLoad_ = Image().at(addr::PttIdType);
        FillList(ComPTTID, PttIdItems(pttIdTypeAtLoad_));
        FillList(ComAutoDial, AutoDialItems());
        UpDown1->setRange(1, channelMaximum());
    }
    showChannel(ChannelEdit().curGridRow);
    if (txtRxFreq->text().isEmpty())
        clearFields();
}

void ChannelEditForm::Form_Unload(UnloadReason)
{
    SetEditorOpen(EditorId::ChannelEditForm, false);
    HideWindowEntry(WindowMenuEntry(EditorId::ChannelEditForm));
}

void ChannelEditForm::cmdOK_Click()
{
    const int n = channel();
    if (txtRxFreq->text().isEmpty()) {
        // An empty channel leaves nothing behind, not even a lockout text.
        ChannelWindow()->clearChannelData(n);
        Model().cur.busyLock.clear();
        SetChannelScanBit(n, false);
    } else {
        commitChannel();
    }
    SetEditorOpen(EditorId::ChannelEditForm, false);
    closeEditorWindow();
}

// ---------------------------------------------------------------- the channel

int ChannelEditForm::channel() const { return std::clamp(LeadingInt(txtChannel->text()), 1, channelMaximum()); }

void ChannelEditForm::showChannel(int n)
{
    // Setting a text the box already has raises no change event, so the handler is called directly
    // to force the reload.
    if (txtChannel->text() == QString::number(n))
        txtChannel_Change();
    else
        txtChannel->setText(QString::number(n));
}

bool ChannelEditForm::listsCurrent() const
{
    return captionsChinese() == Language::flag() && pttIdTypeAtLoad_ == Image().at(addr::PttIdType);
}

void ChannelEditForm::channelChanged(int n)
{
    if (n == channel())
        loadChannel(n);
}

void ChannelEditForm::txtChannel_Change()
{
    const QString text = txtChannel->text();
    int v = LeadingInt(text);
    if (Model().eightChannelModel && v > 8)
        v = 8;
    const int n = std::clamp(v, 1, 16);
    // The box is made to hold a plain number in range: "03" becomes "3", "0" becomes "1", and "12"
    // becomes "8" on an eight-channel model. The nested call finds the text equal to its number,
    // so it goes on to load the channel, and this outer call has to stop here.
    if (text != QString::number(n)) {
        txtChannel->setText(QString::number(n)); // runs this once more
        return;
    }
    ChannelWindow()->captionForChannel(n, true);
    UpDown1->setValue(n);
    loadChannel(n);
}

void ChannelEditForm::txtChannel_KeyPress(int &ascii)
{
    // A digit passes while the box holds fewer than two characters or has a selection to replace.
    // Other keys except Return are dropped, Backspace included, so the number is changed by typing
    // over it or by stepping.
    if (IsDigitAscii(ascii) && (txtChannel->text().size() < 2 || txtChannel->hasSelectedText()))
        return;
    if (ascii != key::Return)
        ascii = 0;
    if (txtRxFreq->text().isEmpty())
        clearFields();
}

void ChannelEditForm::txtChannel_KeyDown(int &keyCode, int)
{
    if (keyCode != key::Up && keyCode != key::Down)
        return;
    stepChannel(keyCode == key::Up ? +1 : -1);
    keyCode = 0;
}

void ChannelEditForm::stepChannel(int delta)
{
    const int n = channel();
    const int max = channelMaximum();
    if (txtRxFreq->text().isEmpty())
        ChannelWindow()->clearChannelData(n); // nothing of an empty channel stays behind
    // Steps wrap around: with 16 channels, up from 16 gives 1 and down from 1 gives 16.
    const int next = delta > 0 ? (n >= max ? 1 : n + 1) : (n <= 1 ? max : n - 1);
    showChannel(next);
    UpDown1->setValue(next);
    // With the text selected, the next digit can replace a two-digit number; txtChannel_KeyPress
    // would otherwise drop it.
    SelectAllText(txtChannel);
}

void ChannelEditForm::loadChannel(int n)
{
    const Quiet quiet(loading_);
    if (!ChannelProgrammed(n)) {
        clearFields();
        return;
    }
    const ChannelStrings d = DecodeImageChannel(n).strings;
    // Both frequencies are set before enableFields, which reads them to decide on the encode and
    // priority boxes.
    txtRxFreq->setText(d.rxFreq);
    txtTxFreq->setText(d.txFreq);
    enableFields();
    SetListText(ComDecode, d.decode);
    SetListText(ComEncode, d.txFreq.isEmpty() ? noneText() : d.encode);
    SetListText(ComTxPower, d.txPower);
    SetListText(ComWideNarrow, d.wideNarrow);
    SetListText(ComSelSignal, d.selSignal);
    SetListText(ComPTTID, d.pttId);
    ComAutoDial->setCurrentIndex(RecordBitsValue(n, RecordBits::AutoDial));
    ChkScanAdd->setChecked(ChannelScanBit(n));
    // txtTxFreq_Change enables ComEncode only when the text is one character long, so a whole
    // frequency set at once needs this line.
    setFieldEnabled(ComEncode, !d.txFreq.isEmpty());
    const WriteChecks &checks = Checks();
    ChkPriorityChannel->setEnabled(checks.priorityFixed);
    ChkPriorityChannel->setChecked(checks.priorityFixed && n == checks.priorityChNo);
    ChkYaKuo->setChecked(RecordBitsValue(n, RecordBits::Compander));
    ChkShift->setChecked(RecordBitsValue(n, RecordBits::BeatShift));
    ChkVox->setChecked(RecordBitsValue(n, RecordBits::Vox));
    // Comes last because the mute and lockout choices depend on the decode tone and signalling set
    // above.
    rebuildSpMuteBusyLock();
}

void ChannelEditForm::enableFields()
{
    setFieldEnabled(txtTxFreq, true);
    setFieldEnabled(ComDecode, true);
    const bool rx = !txtRxFreq->text().isEmpty();
    if (ComDecode->currentText().isEmpty() && rx)
        ComDecode->setCurrentIndex(0);
    if (rx && txtTxFreq->text().isEmpty()) {
        setFieldEnabled(ComEncode, false);
        ComEncode->setCurrentIndex(0);
    } else if (ComEncode->currentText().isEmpty() && rx) {
        ComEncode->setCurrentIndex(0);
    }
    for (QComboBox *list : {ComSelSignal, ComSPMute, ComTxPower, ComWideNarrow, ComBusyLock, ComPTTID, ComAutoDial})
        setFieldEnabled(list, true);
    for (QCheckBox *box : {ChkShift, ChkScanAdd, ChkYaKuo, ChkVox})
        box->setEnabled(true);
    ChkPriorityChannel->setEnabled(rx && Checks().priorityFixed);
}

// Blanks and greys the settings but does not grey txtRxFreq, because a frequency typed there is
// what creates the channel.
void ChannelEditForm::clearFields()
{
    const Quiet quiet(loading_);
    txtRxFreq->clear();
    // Clearing this box can run txtTxFreq_Change, which puts the "none" text into ComEncode. The
    // loop that blanks the tone boxes therefore has to follow it.
    txtTxFreq->clear();
    for (QComboBox *box : {ComDecode, ComEncode}) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    for (QWidget *field :
         {static_cast<QWidget *>(txtTxFreq), static_cast<QWidget *>(ComDecode), static_cast<QWidget *>(ComEncode)})
        setFieldEnabled(field, false);
    for (QComboBox *list : {ComSelSignal, ComSPMute, ComTxPower, ComWideNarrow, ComBusyLock, ComPTTID, ComAutoDial}) {
        setFieldEnabled(list, false);
        list->setCurrentIndex(-1);
    }
    for (QCheckBox *box : {ChkShift, ChkScanAdd, ChkPriorityChannel, ChkYaKuo, ChkVox}) {
        box->setChecked(false);
        box->setEnabled(false);
    }
}

// The choices depend on the decode tone and signalling, so a stored value can fall outside the new
// lists. With record byte 12 at 0x50, mute and lockout are both 2. With no tone and no signalling
// the lists hold one and two items, so both values become 0 and a programmed channel's byte is
// rewritten as 0x00. This write-back happens during a load too, as it does not look at loading_.
void ChannelEditForm::rebuildSpMuteBusyLock()
{
    const bool tone = !IsNoneToneText(ComDecode->currentText());
    const bool signalling = ComSelSignal->currentText() != noneText();
    const int n = channel();
    const int flags = Image().at(ChannelAddress(n) + 12);
    int sp = -1;
    int lockout = -1;
    {
        // Refilling moves the selection, and a click handler running now could overwrite the very
        // bits that are read below.
        const Quiet quiet(loading_);
        FillList(ComSPMute, SpMuteItems(tone, signalling));
        FillList(ComBusyLock, BusyLockItems(tone));
        if (flags != 0xFF) {
            const int storedSp = RecordBitsValue(n, RecordBits::SpMute);
            const int storedLockout = RecordBitsValue(n, RecordBits::BusyLock);
            // A stored 3 shows no choice and stays in the record; another value past the end of
            // the list falls back to item 0. If the whole byte is 0xFF, this is skipped and both
            // lists stay blank.
            sp = storedSp == 3 ? -1 : (storedSp < ComSPMute->count() ? storedSp : 0);
            lockout = storedLockout < ComBusyLock->count() ? storedLockout : 0;
        }
        ComSPMute->setCurrentIndex(sp);
        ComBusyLock->setCurrentIndex(lockout);
    }
    // A stored choice that the lists no longer hold is stored back as item 0.
    if (!ChannelProgrammed(n))
        return;
    const std::pair<RecordBits, int> shown[] = {{RecordBits::SpMute, sp}, {RecordBits::BusyLock, lockout}};
    for (const auto &[field, item] : shown)
        if (item >= 0 && item != RecordBitsValue(n, field))
            SetRecordBits(n, field, item);
    ShowChannelRow(n);
}

// ---------------------------------------------------------------- commits

void ChannelEditForm::fieldsInto(ChannelStrings &s) const
{
    s.rxFreq = txtRxFreq->text();
    s.txFreq = txtTxFreq->text();
    // A tone box still showing the channel's own text is left as it is: the
    // tone rule would turn a word no editor writes into another tone.
    auto tone = [](const QComboBox *box, QString &text) {
        if (!box->currentText().isEmpty() && box->currentText() != text)
            text = ToneTextRule(box->currentText());
    };
    tone(ComDecode, s.decode);
    if (s.txFreq.isEmpty())
        s.encode = noneText(); // no encode tone without a transmit frequency
    else
        tone(ComEncode, s.encode);
    const std::pair<QComboBox *, QString *> lists[] = {
        {ComTxPower, &s.txPower}, {ComWideNarrow, &s.wideNarrow}, {ComSelSignal, &s.selSignal}, {ComPTTID, &s.pttId}};
    // A list with nothing selected leaves the record's own text in place.
    for (const auto &[list, text] : lists)
        if (list->currentIndex() >= 0)
            *text = list->currentText();
    s.scanAdd = LoadLangString(ChkScanAdd->isChecked() ? 88 : 92);
    s.vox = ChkVox->isChecked();
}

void ChannelEditForm::commitChannel()
{
    const int n = channel();
    // Nothing is written while the program sets fields, without a receive frequency, or for a
    // channel with no record yet. That last case is left to txtRxFreq_LostFocus, which checks the
    // frequency before creating the channel.
    if (loading_ || txtRxFreq->text().isEmpty() || !ChannelProgrammed(n))
        return;
    CommitChannelFields(n, [this](ChannelStrings &s) { fieldsInto(s); });
}

void ChannelEditForm::writeBits(int field, int value)
{
    const int n = channel();
    // A negative value is the index of a list with nothing chosen. SetRecordBits would turn -1
    // into all ones, storing 3 as the mute value.
    if (loading_ || value < 0 || !ChannelProgrammed(n))
        return;
    SetRecordBits(n, static_cast<RecordBits>(field), value);
    // VOX is also carried in the current channel's texts, so that copy has to follow the record.
    if (static_cast<RecordBits>(field) == RecordBits::Vox)
        Model().cur.vox = value;
    ShowChannelRow(n);
    LoadChannelTable();
}

// Decides what becomes of the channel when its receive frequency box is left: an empty box deletes
// it along with its scan mark, a refused frequency brings back the stored state, and an accepted
// one creates or updates it.
void ChannelEditForm::txtRxFreq_LostFocus()
{
    const int n = channel();
    const QString text = txtRxFreq->text();
    if (text.isEmpty()) {
        clearFields();
        ChannelWindow()->clearChannelData(n);
        SetChannelScanBit(n, false);
        return;
    }
    const std::optional<QString> f = CheckFrequency(text, this);
    if (!f) {
        loadChannel(n); // the channel keeps its frequency, or stays empty
        return;
    }
    if (!ChannelProgrammed(n)) {
        // A channel typed here: no TX frequency yet, no tones, high power,
        // wide, no signalling, carrier unmute, lockout off, scanned, autodial
        // memory 1, and compander, beat shift and VOX off.
        CreateChannel(n, *f, [](ChannelStrings &s) {
            s.txFreq.clear();
            s.vox = false;
        });
        // These writes have to follow CreateChannel, which resets the record to the new-channel
        // bytes. They bypass the texts, so the grid row and the table are refreshed again
        // afterwards.
        for (RecordBits field :
             {RecordBits::Compander, RecordBits::BeatShift, RecordBits::SpMute, RecordBits::BusyLock})
            SetRecordBits(n, field, 0);
        ShowChannelRow(n);
        LoadChannelTable();
    } else {
        // fieldsInto reads the box, so the accepted form of the frequency must be in it before the
        // commit.
        txtRxFreq->setText(*f);
        commitChannel();
    }
    // Reloading shows what the record holds after encoding and enables the settings of a channel
    // just created.
    loadChannel(n);
}

// Keeps the encode box in step while the user types: the first character enables it, longer text
// leaves it alone, and an empty box greys it and sets "none". Nothing is stored until
// txtTxFreq_LostFocus.
void ChannelEditForm::txtTxFreq_Change()
{
    const QString text = txtTxFreq->text();
    if (text.isEmpty()) {
        setFieldEnabled(ComEncode, false);
        const Quiet quiet(loading_);
        SetListText(ComEncode, noneText());
    } else if (text.size() == 1) {
        setFieldEnabled(ComEncode, true);
    }
}

void ChannelEditForm::txtTxFreq_LostFocus()
{
    const int n = channel();
    if (!ChannelProgrammed(n))
        return;
    const QString text = txtTxFreq->text();
    // An empty box needs no check: it means no transmit frequency, and the commit then stores
    // "none" as the encode tone.
    if (!text.isEmpty()) {
        const std::optional<QString> f = CheckFrequency(text, this);
        if (!f) {
            loadChannel(n);
            return;
        }
        txtTxFreq->setText(*f);
    }
    commitChannel();
}

void ChannelEditForm::toneValidate(QComboBox *box)
{
    if (loading_ || !box->isEnabled())
        return;
    QString text = box->currentText();
    if (text.isEmpty() && txtRxFreq->text().isEmpty())
        return;
    const QString t = ToneTextRule(text);
    {
        // The box has to hold the final tone before the calls below, which read it back. The guard
        // keeps this step from committing on its own.
        const Quiet quiet(loading_);
        SetListText(box, t);
    }
    if (box == ComDecode)
        rebuildSpMuteBusyLock();
    commitChannel();
}

void ChannelEditForm::priorityClick()
{
    if (loading_)
        return;
    WriteChecks &checks = Checks();
    const int n = channel();
    // A single image byte holds the priority channel, so ticking the box on channel 5 stores 5 and
    // replaces an earlier choice. Unticking stores 0xFF there but 0 in priorityChNo.
    if (ChkPriorityChannel->isChecked()) {
        Image().set(addr::PriorityChannel, static_cast<uint8_t>(n));
        checks.priorityChNo = n;
        checks.priorityChInvalid = false;
    } else {
        Image().set(addr::PriorityChannel, 0xFF);
        checks.priorityChNo = 0;
        checks.priorityChInvalid = checks.priorityFixed; // Fixed needs a channel
    }
    // The scan window, while open, shows the same channel.
    if (EditorOpen(EditorId::ScanForm))
        CallHook(ChannelEdit().showScanPriorityChannel, checks.priorityChNo);
}

void ChannelEditForm::followPriorityChannel()
{
    const Quiet quiet(loading_);
    const WriteChecks &checks = Checks();
    const bool programmed = !txtRxFreq->text().isEmpty();
    ChkPriorityChannel->setEnabled(programmed && checks.priorityFixed);
    // With no priority channel priorityChNo is 0, which matches nothing because channel() is at
    // least 1.
    ChkPriorityChannel->setChecked(programmed && checks.priorityFixed && channel() == checks.priorityChNo);
}

} // namespace kova
