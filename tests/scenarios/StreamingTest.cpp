// Form definitions as the program meets them: components, binding by name, the two error
// messages and the scaling by pixels per inch and text height.
#include "fFunc.h"
#include "forms/PropertyValues.h"
#include "forms/Resources.h"
#include "graphics/FontEngine.h"
#include "support/LibraryError.h"
#include "support/ProgramFixture.h"

namespace {

// Has no definition unless a test registers one as TLONELYFORM, so it serves both the
// missing-resource case and the native-window case.
class TLonelyForm : public TForm {
  TESSERA_CLASS(TLonelyForm, TForm)
 public:
  // The default constructor finishes first, so the object is already a complete TLonelyForm when
  // Construct runs. Virtual calls made while building therefore reach the final class, and if
  // Construct throws, the language still runs the destructor.
  explicit TLonelyForm(TComponent* Owner) : TLonelyForm() { Construct(Owner); }
  TLonelyForm() = default;
};
TESSERA_PLAIN_CLASS(TLonelyForm)

// A kind with a definition of its own, read after the base's.
class TfrmFuncTinted : public TfrmFunc {
  TESSERA_CLASS(TfrmFuncTinted, TfrmFunc)
 public:
  explicit TfrmFuncTinted(TComponent* Owner) : TfrmFuncTinted() { Construct(Owner); }
  TfrmFuncTinted() = default;
};
TESSERA_PLAIN_CLASS(TfrmFuncTinted)

class StreamingTest : public ProgramTest {};

TEST_F(StreamingTest, DefinitionsOfTheChainApplyAncestorsFirst) {
  // The resource goes by the class name in capitals and has to be registered before the form is
  // created, because construction reads it.
  TScopedResource tinted("TFRMFUNCTINTED",
                         "object frmTinted: TfrmFuncTinted\n"
                         "  Color = clWhite\n"
                         "end\n");
  StartProgram();
  auto* form = new TfrmFuncTinted(frmMain);
  EXPECT_EQ(form->Color(), clWhite);  // the kind's definition came last
  EXPECT_EQ(form->Name().Str(), "frmTinted");
  EXPECT_TRUE(bool(form->OnPaint));  // the base's bindings stay
  EXPECT_TRUE(bool(form->OnClose));
  Settle();
  // Checks the presented picture too, so the colour must have reached the painting and not just
  // the property.
  EXPECT_EQ(PresentedClient(form).At(3, 3), ColorToPixel(clWhite));
}

TEST_F(StreamingTest, MainDefinitionCreatesTheFourButtonsInItsFields) {
  StartProgram();
  // The rows copy the button pointers, so the table has to be built after StartProgram has filled
  // the form's fields.
  struct TExpected {
    TButton* Button;
    const char* Name;
    const char* Caption;
    int Left, TabOrder;
  } rows[] = {{frmMain->btnNewFormA, "btnNewFormA", "New FormA", 8, 0},
              {frmMain->btnNewFormB, "btnNewFormB", "New FormB", 96, 1},
              {frmMain->btnNewFormC, "btnNewFormC", "New FormC", 184, 2},
              {frmMain->btnNewFormD, "btnNewFormD", "New FormD", 272, 3}};
  // Stops the test on a wrong count, since the loop below indexes controls 0 to 3.
  ASSERT_EQ(frmMain->ControlCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const TExpected& row = rows[i];
    ASSERT_NE(row.Button, nullptr) << row.Name;
    EXPECT_EQ(frmMain->Controls(i), row.Button);
    EXPECT_EQ(row.Button->Name().Str(), row.Name);
    EXPECT_EQ(row.Button->Caption().Str(), row.Caption);
    EXPECT_EQ(row.Button->BoundsRect(), Bounds(row.Left, 16, 80, 25)) << row.Name;
    EXPECT_EQ(row.Button->TabOrder(), row.TabOrder);
    EXPECT_TRUE(bool(row.Button->OnClick)) << row.Name;
    EXPECT_EQ(row.Button->Owner(), frmMain);
  }
  EXPECT_EQ(frmMain->Caption().Str(), "frmMain");
  EXPECT_EQ(frmMain->Color(), clBtnFace);
  // The size includes the frame: a client area of 378 by 64 plus 8 pixels across and 27 down gives
  // 386 by 91.
  EXPECT_EQ(frmMain->Width(), 386);
  EXPECT_EQ(frmMain->Height(), 91);
}

TEST_F(StreamingTest, UnknownMethodNamesTheComponentAndProperty) {
  TScopedResource broken("TFRMMAIN",
                         "object frmMain: TfrmMain\n"
                         "  object btnNewFormA: TButton\n"
                         "    OnClick = btnNoSuchClick\n"
                         "  end\n"
                         "end\n");
  // StartSession leaves creating the main form to the test, so the exception can be caught around
  // CreateForm itself.
  StartSession();
  // The message is built from the component, the property and the reason; the method name that
  // could not be found does not appear in it.
  EXPECT_TRUE(
      ThrowsLibraryError<EReadError>([] { Application->CreateForm(frmMain); },
                                     "Error reading btnNewFormA.OnClick: Invalid property value"));
  // A form that fails while its definition is read leaves nothing behind: the variable stays null,
  // the screen lists no form and no main form is set.
  EXPECT_EQ(frmMain, nullptr);
  EXPECT_EQ(Screen->FormCount(), 0);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(StreamingTest, MethodNamesBindWithoutRegardToCase) {
  TScopedResource renamed("TFRMMAIN",
                          "object frmMain: TfrmMain\n"
                          "  object btnNewFormA: TButton\n"
                          "    Width = 80\n"
                          "    Height = 25\n"
                          "    OnClick = BTNNEWFORMACLICK\n"
                          "  end\n"
                          "end\n");
  StartProgram();
  Click(frmMain->btnNewFormA);
  // The count goes from the main window alone to two only if the capitalised name was bound to the
  // real click handler.
  EXPECT_EQ(Screen->FormCount(), 2);
}

TEST_F(StreamingTest, ClassWithoutAnyDefinitionInItsChain) {
  StartSession();
  // The message gives the class name as it is declared, not in the capitals under which
  // definitions are registered.
  EXPECT_TRUE(ThrowsLibraryError<EResNotFound>([] { new TLonelyForm(Application); },
                                               "Resource TLonelyForm not found"));
  EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(StreamingTest, MalformedDefinitionNamesResourceAndLine) {
  TScopedResource broken("TFRMMAIN", "object frmMain: TfrmMain\n  Left 377\nend\n");
  StartSession();
  try {
    Application->CreateForm(frmMain);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // Only the resource name and the line number are required, so the rest of the wording can
    // change without breaking the test.
    EXPECT_NE(e.Message().Str().find("TFRMMAIN"), std::string::npos) << e.Message().Str();
    EXPECT_NE(e.Message().Str().find("line 2"), std::string::npos) << e.Message().Str();
  }
}

TEST_F(StreamingTest, NoScalingWhereTheFontMeasuresThirteenAtNinetySixDpi) {
  StartProgram();
  // The definitions are designed for a text height of 13, so a measured 13 scales by 13/13 and
  // changes nothing. Asserting it first keeps a different font from looking like a scaling error.
  ASSERT_EQ(frmMain->Font()->Face().TextHeight(), 13);
  EXPECT_EQ(frmMain->btnNewFormD->BoundsRect(), Bounds(272, 16, 80, 25));
}

// Every control of Form lies inside its client area.
::testing::AssertionResult ControlsInsideClient(const TForm* Form) {
  TRect client = Form->ClientRect();
  for (int i = 0; i < Form->ControlCount(); ++i) {
    TRect r = Form->Controls(i)->BoundsRect();
    // Right and Bottom lie one past the last pixel, so a control may touch the client edge: with a
    // client width of 407, a Right of 407 passes and 408 fails. A form without controls passes.
    if (r.Left < 0 || r.Top < 0 || r.Right > client.Right || r.Bottom > client.Bottom)
      return ::testing::AssertionFailure()
             << Form->Controls(i)->Name().Str() << " at " << r.Left << "," << r.Top << "-"
             << r.Right << "," << r.Bottom << " outside " << client.Right << "x" << client.Bottom;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(StreamingTest, ButtonsAndTheClientAreaFollowTheMeasuredTextHeight) {
  StartSession();
  std::optional<std::string_view> original = FindResource("TFRMMAIN");
  ASSERT_TRUE(original);
  std::string text(*original);
  size_t at = text.find("\"MS Sans Serif\"");
  ASSERT_NE(at, std::string::npos);
  // 15 is the length of the font name with both its quotes; only the first occurrence is replaced.
  text.replace(at, 15, "\"DejaVu Sans\"");
  TScopedResource dejavu("TFRMMAIN", text);
  Application->CreateForm(frmMain);
  int measured = frmMain->Font()->Face().TextHeight();
  ASSERT_EQ(measured, 14);
  // Each value is rounded on its own: 96 * 14 / 13 is 103.4 and becomes 103, while 25 * 14 / 13 is
  // 26.9 and becomes 27.
  EXPECT_EQ(frmMain->btnNewFormB->BoundsRect(), Bounds(103, 17, 86, 27));  // 96, 16, 80, 25 * 14/13
  // The designed client area, 378 by 64, scaled the same way; the frame stays as it is.
  EXPECT_EQ(frmMain->ClientRect(), Rect(0, 0, 407, 69));
  // The frame adds the same 8 and 27 pixels as in the unscaled window: 407 + 8 is 415 and 69 + 27
  // is 96.
  EXPECT_EQ(frmMain->Width(), 415);
  EXPECT_EQ(frmMain->Height(), 96);
  EXPECT_TRUE(ControlsInsideClient(frmMain));
}

TEST_F(StreamingTest, FontFollowsThePixelsPerInchAndButtonsAndClientAreaItsNewHeight) {
  // The machine's fonts have to come first, because the loop never switches back once it has
  // chosen the built-in face.
  for (bool builtin : {false, true}) {
    SCOPED_TRACE(builtin ? "built-in face" : "the machine's fonts");
    if (builtin) TFontFace::UseSources(TFontFace::TSources::BuiltinOnly);
    StartSession(1024, 768, 144);
    Application->CreateForm(frmMain);
    EXPECT_EQ(frmMain->Font()->Height(), -17);  // -11 * 144 / 96, halves away from zero
    TFontRequest request{"MS Sans Serif", -17};
    int measured = TFontFace::Get(request)->TextHeight();
    EXPECT_EQ(frmMain->Font()->Face().IsBuiltin(), builtin);
    // At 13 the scaled and the designed bounds would be equal, and the checks below would prove
    // nothing.
    ASSERT_NE(measured, 13);
    EXPECT_EQ(frmMain->btnNewFormC->BoundsRect(),
              Bounds(MulDiv(184, measured, 13), MulDiv(16, measured, 13), MulDiv(80, measured, 13),
                     MulDiv(25, measured, 13)));
    EXPECT_EQ(frmMain->ClientRect(),
              Rect(0, 0, MulDiv(378, measured, 13), MulDiv(64, measured, 13)));
    // The frame at 144 pixels per inch: 6-pixel borders and a 29-pixel caption.
    EXPECT_EQ(frmMain->Width(), frmMain->ClientWidth() + 12);
    // 41 is the two 6-pixel borders together with the 29-pixel caption.
    EXPECT_EQ(frmMain->Height(), frmMain->ClientHeight() + 41);
    EXPECT_TRUE(ControlsInsideClient(frmMain));
    // Ends this session before the next pass starts one with the other font source.
    Session.reset();
  }
}

TEST_F(StreamingTest, AChainOfDefinitionsIsScaledOnceWithTheFontItEndsWith) {
  // The button's numbers are multiples of 13, so scaling by measured/13 leaves no rounding: they
  // become 1, 2, 10 and 3 times the measured height. Any second scaling would show clearly.
  TScopedResource tinted("TFRMFUNCTINTED",
                         "object frmTinted: TfrmFuncTinted\n"
                         "  Font.Name = \"DejaVu Sans\"\n"
                         "  object btnTint: TButton\n"
                         "    Left = 13\n"
                         "    Top = 26\n"
                         "    Width = 130\n"
                         "    Height = 39\n"
                         "  end\n"
                         "end\n");
  StartProgram(1024, 768, 144);
  // Scaling once per definition would give a different height: -17 * 144 / 96 is -25.5, which
  // rounds to -26.
  auto* form = new TfrmFuncTinted(frmMain);
  // -11 at 96 pixels per inch, scaled once to 144 although two definitions were read.
  EXPECT_EQ(form->Font()->Height(), -17);
  int measured = form->Font()->Face().TextHeight();
  ASSERT_EQ(form->Font()->Face().FamilyName(), "DejaVu Sans");
  ASSERT_NE(measured, 13);
  ASSERT_EQ(form->ControlCount(), 1);
  EXPECT_EQ(form->Controls(0)->BoundsRect(),
            Bounds(MulDiv(13, measured, 13), MulDiv(26, measured, 13), MulDiv(130, measured, 13),
                   MulDiv(39, measured, 13)));
}

// The definition sets the bounds one by one and scales them at other densities; the native
// window is where the form ended, before anything is shown or painted.
TEST_F(StreamingTest, TheNativeWindowIsWhereTheDefinitionPutTheForm) {
  TScopedResource lonely("TLONELYFORM",
                         "object frmLonely: TLonelyForm\n"
                         "  Left = 120\n"
                         "  Top = 80\n"
                         "  Width = 300\n"
                         "  Height = 200\n"
                         "  Font.Name = \"DejaVu Sans\"\n"
                         "end\n");
  for (int pixelsPerInch : {96, 144}) {
    StartSession(1024, 768, pixelsPerInch);
    auto* form = new TLonelyForm(Application);
    // The left edge is expected as written at both densities, unlike the width, which follows the
    // font.
    EXPECT_EQ(form->Left(), 120);
    EXPECT_NE(form->Width(), 320);
    // There is no Settle before this, so the native window must already have the final bounds when
    // the constructor returns.
    EXPECT_EQ(Backend->Window(form->Handle())->Bounds, form->BoundsRect()) << pixelsPerInch;
    Session.reset();
  }
}

TEST_F(StreamingTest, NothingChangesAtNinetySixDpiWithTheMetricCompatibleFont) {
  StartProgram();
  // The exact numbers below hold for this font, so a machine without it stops here with the cause
  // in plain view.
  ASSERT_EQ(frmMain->Font()->Face().FamilyName(), "Liberation Sans");
  EXPECT_EQ(frmMain->BoundsRect(), Bounds(10, 637, 386, 91));
  EXPECT_EQ(frmMain->ClientRect(), Rect(0, 0, 378, 64));
  // The buttons are 80 wide with gaps of 8, hence the step of 88: 8, 96, 184 and 272.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(frmMain->Controls(i)->BoundsRect(), Bounds(8 + 88 * i, 16, 80, 25));
}

TEST(MulDivTest, RoundsHalvesAwayFromZero) {
  // -11 * 144 / 96 is -16.5 and goes to -17, so halves move away from zero on both sides. A zero
  // divisor gives -1 instead of failing, which a caller cannot tell from a real result such as -1
  // * 1 / 2.
  struct {
    int A, B, C, Expected;
  } rows[] = {{-11, 144, 96, -17}, {11, 144, 96, 17}, {8, 14, 13, 9},
              {80, 14, 13, 86},    {25, 14, 13, 27},  {1, 1, 2, 1},
              {-1, 1, 2, -1},      {5, 0, 7, 0},      {1, 1, 0, -1}};
  for (const auto& row : rows)
    EXPECT_EQ(MulDiv(row.A, row.B, row.C), row.Expected) << row.A << "*" << row.B << "/" << row.C;
}

}  // namespace
