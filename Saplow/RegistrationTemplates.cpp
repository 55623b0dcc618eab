// The pages of the device registration wizard.

#include "Saplow/MakerTexts.h"
#include "Saplow/Templates.h"

namespace saplow {

using namespace platform::ui;

// Registration
constexpr ControlTemplate kControls259[] = {
    {ControlKind::Label,
     405,
     "Before you continue, please tell us when you purchased your Corvantis product and if you have "
     "registered before:",
     {14, 141, 302, 24}},
    {ControlKind::Label, 375, "SERIALNUMBER", {7, 92, 316, 16}},
    {ControlKind::Label, 305, kMakerMailAddress, {7, 305, 316, 8}},
    {ControlKind::Label, 302, kMakerWebAddress, {7, 316, 316, 8}},
    {ControlKind::Label, 37015, "Please complete all fields marked * on the following pages.", {7, 214, 316, 8}},
    {ControlKind::Picture, 34300, {}, {7, 7, 316, 40}, kStyleNone, 13003},
    {ControlKind::DatePicker, 404, {}, {14, 167, 80, 13}},
    {ControlKind::Label,
     377,
     "Welcome to the device registration Wizard.\nThis wizard will guide you through the registration of "
     "your Corvantis device.",
     {7, 52, 316, 36}},
    {ControlKind::RadioButton, 407, "I have registered before but I need to update my details.", {14, 184, 302, 10}},
    {ControlKind::RadioButton, 408, "I have not registered this device before.", {14, 196, 302, 10}},
    {ControlKind::Group, 37010, {}, {7, 130, 316, 80}},
    {ControlKind::Label,
     37016,
     "Please register your device so that you receive the latest safety camera data.",
     {7, 112, 316, 16}},
    {ControlKind::Label,
     37017,
     "Corvantis Ltd will not pass your details to any third party. We would also like to keep you informed "
     "of new products, special offers, promotions, events and other relevant news.",
     {14, 238, 302, 32}},
    {ControlKind::Group, 37018, "Data Protection Act", {7, 227, 316, 72}},
    {ControlKind::RadioButton, 463, "Do not keep me informed.", {14, 273, 302, 10}, kNewRadioGroup},
    {ControlKind::RadioButton, 464, "Keep me informed.", {14, 285, 302, 10}},
};
// The values after the title are width, height, form and controls. Radio buttons 407 and 408 ask
// about an earlier registration, 463 and 464 about news. kNewRadioGroup on 463 starts a second
// set, so choosing 464 leaves the choice of 408 standing; without it the two questions would not
// be separated. Picture 34300 shows bitmap 13003, and kStyleNone is written out before that number
// because the initialiser is positional. The controls are not listed from top to bottom: the first
// stands at y 141, the banner at y 7.
extern const DialogTemplate kDialog259 = {259, "Registration",         330,
                                          351, TemplateForm::Extended, kControls259};

// Registration
constexpr ControlTemplate kControls260[] = {
    {ControlKind::DropDownList, 361, {}, {87, 53, 40, 13}},
    {ControlKind::Edit, 348, {}, {131, 53, 36, 13}},
    {ControlKind::Edit, 353, {}, {87, 69, 80, 13}},
    {ControlKind::Edit, 346, {}, {87, 85, 80, 13}},
    {ControlKind::MultiLineEdit, 347, {}, {87, 101, 80, 24}},
    {ControlKind::MultiLineEdit, 349, {}, {87, 128, 80, 24}},
    {ControlKind::Edit, 362, {}, {87, 155, 80, 13}},
    {ControlKind::Edit, 410, {}, {87, 171, 80, 13}},
    {ControlKind::Edit, 360, {}, {87, 187, 80, 13}},
    {ControlKind::DropDownList, 409, {}, {87, 203, 80, 13}},
    {ControlKind::Edit, 365, {}, {261, 53, 62, 13}},
    {ControlKind::Edit, 366, {}, {261, 69, 62, 13}},
    {ControlKind::Edit, 321, {}, {261, 85, 62, 13}},
    {ControlKind::Edit, 367, {}, {261, 101, 62, 13}},
    {ControlKind::Edit, 368, {}, {87, 219, 236, 13}},
    {ControlKind::Edit, 447, {}, {87, 235, 236, 13}},
    {ControlKind::Picture, 34300, {}, {7, 7, 316, 40}, kStyleNone, 13003},
    {ControlKind::Label, 313, "Title: *", {7, 56, 76, 8}, kStyleNone, 0, 361},
    {ControlKind::Label, 354, "First Name: *", {7, 72, 76, 8}, kStyleNone, 0, 353},
    {ControlKind::Label, 357, "Surname: *", {7, 88, 76, 8}, kStyleNone, 0, 346},
    {ControlKind::Label, 359, "Address 1: *", {7, 104, 76, 8}, kStyleNone, 0, 347},
    {ControlKind::Label, 37023, "City/Town: *", {7, 158, 76, 8}, kStyleNone, 0, 362},
    {ControlKind::Label, 37024, "Post Code: *", {7, 190, 76, 8}, kStyleNone, 0, 360},
    {ControlKind::Label, 314, "Daytime Tel No: *", {177, 56, 80, 8}, kStyleNone, 0, 365},
    {ControlKind::Label, 316, "Evening Tel No: *", {177, 72, 80, 8}, kStyleNone, 0, 366},
    {ControlKind::Label, 315, "Mobile Tel No: *", {177, 88, 80, 8}, kStyleNone, 0, 321},
    {ControlKind::Label, 317, "Fax No:", {177, 104, 80, 8}, kStyleNone, 0, 367},
    {ControlKind::Label, 318, "Email Address: *", {7, 222, 76, 8}, kStyleNone, 0, 368},
    {ControlKind::Label, 37011, {}, {7, 254, 316, 16}},
    {ControlKind::Label, 363, "Address 2:", {7, 131, 76, 8}, kStyleNone, 0, 349},
    {ControlKind::Label, 37025, "County:", {7, 174, 76, 8}, kStyleNone, 0, 410},
    {ControlKind::Label, 37026, "Country: *", {7, 206, 76, 8}, kStyleNone, 0, 409},
    {ControlKind::Label, 37027, "Confirm Email: *", {7, 238, 76, 8}, kStyleNone, 0, 447},
};
// The last value of a label is the id of the field it describes: "Title: *" names 361. There are
// sixteen fields but fifteen labels, since edit 348 shares the title's row and has none of its
// own. Fields in single rows are 16 units apart, with labels 3 units lower than their fields, as
// at 53 and 56. The star is part of the caption and enforces nothing; a new mandatory field needs
// both the star and a check in code. Label 37011 is empty and shows nothing until it is given a
// text.
extern const DialogTemplate kDialog260 = {260, "Registration",         330,
                                          282, TemplateForm::Extended, kControls260};

// Registration
constexpr ControlTemplate kControls262[] = {
    {ControlKind::DropDownList, 323, {}, {7, 61, 150, 13}},
    {ControlKind::Edit, 364, {}, {181, 61, 142, 13}},
    {ControlKind::CheckBox, 416, "Autocar", {14, 99, 144, 10}},
    {ControlKind::CheckBox, 417, "Auto Express", {14, 109, 144, 10}},
    {ControlKind::CheckBox, 445, "Car", {14, 119, 144, 10}},
    {ControlKind::CheckBox, 418, "EVO", {14, 129, 144, 10}},
    {ControlKind::CheckBox, 428, "Max Power", {14, 139, 144, 10}},
    {ControlKind::CheckBox, 419, "Test Drive", {14, 149, 144, 10}},
    {ControlKind::CheckBox, 420, "Top Gear", {14, 159, 144, 10}},
    {ControlKind::CheckBox, 446, "Top Marque", {14, 169, 144, 10}},
    {ControlKind::CheckBox, 421, "What Car", {14, 179, 144, 10}},
    {ControlKind::CheckBox, 429, "Specialist / Other", {14, 189, 144, 10}},
    {ControlKind::CheckBox, 422, "Daily Mail", {172, 99, 144, 10}},
    {ControlKind::CheckBox, 423, "Daily Mirror", {172, 109, 144, 10}},
    {ControlKind::CheckBox, 424, "The Guardian", {172, 119, 144, 10}},
    {ControlKind::CheckBox, 432, "The Observer", {172, 129, 144, 10}},
    {ControlKind::CheckBox, 425, "Telegraph", {172, 139, 144, 10}},
    {ControlKind::CheckBox, 426, "Independent", {172, 149, 144, 10}},
    {ControlKind::CheckBox, 427, "The Times", {172, 159, 144, 10}},
    {ControlKind::CheckBox, 433, "Sunday Times", {172, 169, 144, 10}},
    {ControlKind::CheckBox, 434, "The Sun", {172, 179, 144, 10}},
    {ControlKind::CheckBox, 435, "Regional / Other", {172, 189, 144, 10}},
    {ControlKind::CheckBox, 436, "Autosport", {14, 216, 144, 10}},
    {ControlKind::CheckBox, 437, "Goodwood Fest. Of Speed", {14, 226, 144, 10}},
    {ControlKind::CheckBox, 438, "Goodwood Revival", {14, 236, 144, 10}},
    {ControlKind::CheckBox, 442, "Max Power", {14, 246, 144, 10}},
    {ControlKind::CheckBox, 439, "Motor Show Excel", {14, 256, 144, 10}},
    {ControlKind::CheckBox, 440, "Motor Show NEC", {172, 216, 144, 10}},
    {ControlKind::CheckBox, 441, "MPH", {172, 226, 144, 10}},
    {ControlKind::CheckBox, 443, "Superbike", {172, 236, 144, 10}},
    {ControlKind::CheckBox, 444, "Other", {172, 246, 144, 10}},
    {ControlKind::Label, -1, "How did you purchase the Device?", {7, 52, 170, 8}, kStyleNone, 0, 323},
    {ControlKind::Label, 363, "Name of Dealer/Retailer?", {181, 52, 142, 8}, kStyleNone, 0, 364},
    {ControlKind::Label, -1, "Did any of the following publications influence your purchase?", {7, 78, 316, 8}},
    {ControlKind::Picture, 34300, {}, {7, 7, 316, 40}, kStyleNone, 13003},
    {ControlKind::Group, -1, "Magazines", {7, 89, 155, 114}},
    {ControlKind::Group, -1, "Newspapers", {165, 89, 158, 114}},
    {ControlKind::Group, -1, "Exhibitions", {7, 206, 316, 67}},
};
// The 29 check boxes are ten magazines, ten newspapers and nine exhibitions. Their ids do not
// follow the screen order: Autocar, Auto Express, Car and EVO are 416, 417, 445 and 418, and 430
// and 431 are not used here. Code that walks the boxes therefore needs a list of ids, not a count
// upwards from 416. Captions are no key either, for "Max Power" is both magazine 428 and
// exhibition 442. Five captions share the id -1 and so cannot be looked up singly.
extern const DialogTemplate kDialog262 = {262, "Registration", 330, 282, TemplateForm::Plain, kControls262};

// Registration
constexpr ControlTemplate kControls263[] = {
    {ControlKind::DropDownList, 411, {}, {224, 84, 92, 13}},
    {ControlKind::DropDownList, 412, {}, {224, 104, 92, 13}},
    {ControlKind::DropDownList, 413, {}, {224, 124, 92, 13}},
    {ControlKind::DropDownList, 414, {}, {224, 178, 92, 13}},
    {ControlKind::DropDownList, 415, {}, {224, 198, 92, 13}},
    {ControlKind::DropDownList, 333, {}, {224, 218, 92, 13}},
    {ControlKind::CheckBox, 334, "Does your job require you to drive ?", {14, 144, 302, 10}},
    {ControlKind::DropDownList, 335, {}, {224, 238, 92, 13}},
    {ControlKind::DropDownList, 336, {}, {224, 258, 92, 13}},
    {ControlKind::Label, 37028, "Who is the manufacturer of your primary vehicle?", {14, 181, 206, 16}, kStyleNone, 0,
     414},
    {ControlKind::Group, 37029, "Vehicles at Your Household", {7, 166, 316, 114}},
    {ControlKind::Label, 332, "What is your average annual mileage ? ", {14, 221, 206, 16}, kStyleNone, 0, 333},
    {ControlKind::Label, 350, "How many days per week do you spend driving? ", {14, 241, 206, 16}, kStyleNone, 0,
     335},
    {ControlKind::Label, 351, "How many hours per day do you spend driving? ", {14, 261, 206, 16}, kStyleNone, 0,
     336},
    {ControlKind::Picture, 34300, {}, {7, 7, 316, 40}, kStyleNone, 13003},
    {ControlKind::Group, 37030, "About You", {7, 72, 316, 88}},
    {ControlKind::Label, 37031, "What is your occupation?", {14, 87, 206, 16}, kStyleNone, 0, 411},
    {ControlKind::Label, 37032, "What is your age group?", {14, 107, 206, 16}, kStyleNone, 0, 412},
    {ControlKind::Label, 37033, "What is your marital status?", {14, 127, 206, 16}, kStyleNone, 0, 413},
    {ControlKind::Label, 37034, "Who is the manufacturer of your secondary vehicle?", {14, 201, 206, 16}, kStyleNone,
     0, 415},
    {ControlKind::Label, 37035, "Please answer the following non mandatory questions about yourself:",
     {7, 53, 316, 16}},
};
// The eight drop-down lists have no entries in the template, so they must be filled before the
// page can be answered. Check box 334 carries its question as its own caption and needs no label.
// The questions are labels 206 wide and 16 high, room for two lines of 8, and end at x 220, four
// units before the lists at 224. Ids do not follow the groups: 411 to 413 belong to "About You"
// with 334, while 414 and 415 stand with 333, 335 and 336 under the vehicles.
extern const DialogTemplate kDialog263 = {263, "Registration", 330, 321, TemplateForm::Plain, kControls263};

// Registration
constexpr ControlTemplate kControls264[] = {
    {ControlKind::Picture, 34300, {}, {7, 7, 316, 40}, kStyleNone, 13003},
    {ControlKind::Label,
     395,
     "Thank you very much for taking the time to complete the registration information.",
     {7, 55, 316, 16}},
    {ControlKind::Label,
     37036,
     "Please be assured that every form is evaluated and Corvantis uses this information in order to "
     "continually improve its products and services in the pursuit of excellence",
     {7, 77, 316, 24}},
    {ControlKind::Label,
     37037,
     "Many new fixed camera sites and accident black spots are reported every day.\n\nSpeed limits "
     "associated with road works are also subject to frequent change.\n\nIt is therefore important to "
     "regularly download your Corvantis device.",
     {7, 107, 316, 72}},
    {ControlKind::Label,
     398,
     "Register now and receive a discount on your next database subscription.",
     {7, 187, 316, 16}},
    {ControlKind::Label, 401, "Click here for more information about our services", {7, 209, 316, 8}},
};
// This page takes no input; it holds the banner and labels. Adjacent string literals are joined
// without a gap, so the space before each closing quote inside a sentence must stay, or two words
// run together. In label 37037 the double \n leaves a blank line between sentences: three
// sentences and two blanks make five lines, and the height of 72 has room for nine lines of 8,
// which leaves four for wrapping. Label 401 invites a click but is of the plain label kind, so the
// response has to come from the page's code.
extern const DialogTemplate kDialog264 = {264, "Registration", 330, 282, TemplateForm::Plain, kControls264};

// Registration
constexpr ControlTemplate kControls269[] = {
    {ControlKind::RadioButton, 455, "I &accept the terms of the agreement", {14, 243, 294, 10}},
    {ControlKind::RadioButton, 456, "I &decline the terms of the agreement", {14, 257, 294, 10}},
    {ControlKind::Group, 37014, "Select", {7, 231, 308, 45}},
    {ControlKind::Label,
     418,
     "Please read and accept the following licensing agreement to continue:",
     {7, 7, 308, 16}},
    {ControlKind::MultiLineEdit, 457, {}, {7, 27, 308, 200}, kReadOnly},
};
// Unlike the five pages before it, this one has no banner and its own width: 7 + 308 + 7 gives
// 322. Box 457 starts empty, and kReadOnly keeps the user from changing the agreement, so its text
// has to be put in by code. The template marks neither radio button as chosen. Ids hold within one
// dialog: 418 is the instruction label here but the check box "EVO" in dialog 262, so a handler
// must know which page it serves.
extern const DialogTemplate kDialog269 = {269, "Registration", 322, 287, TemplateForm::Plain, kControls269};
} // namespace saplow
