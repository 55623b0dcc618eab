// The pages of the device registration wizard.

#include "Saplow/MakerTexts.h"
#include "Saplow/Templates.h"

namespace saplow {

using namespace platform::ui;

// Registration
constexpr ControlTemplate kControls259[] = {
    {ControlKind::Label, 405,
     "Before you continue, please tell us when you purchased your Corvantis product and if you have "
     "registered before:"},
    {ControlKind::Label, 375, "SERIALNUMBER"},
    {ControlKind::Label, 305, kMakerMailAddress},
    {ControlKind::Label, 302, kMakerWebAddress},
    {ControlKind::Label, 37015, "Please complete all fields marked * on the following pages."},
    {ControlKind::Picture, 34300, {}, {}, kStyleNone, 13003},
    {ControlKind::DatePicker, 404},
    {ControlKind::Label, 377,
     "Welcome to the device registration Wizard.\nThis wizard will guide you through the registration of "
     "your Corvantis device."},
    {ControlKind::RadioButton, 407, "I have registered before but I need to update my details."},
    {ControlKind::RadioButton, 408, "I have not registered this device before."},
    {ControlKind::Group, 37010},
    {ControlKind::Label, 37016,
     "Please register your device so that you receive the latest safety camera data."},
    {ControlKind::Label, 37017,
     "Corvantis Ltd will not pass your details to any third party. We would also like to keep you informed "
     "of new products, special offers, promotions, events and other relevant news."},
    {ControlKind::Group, 37018, "Data Protection Act"},
    {ControlKind::RadioButton, 463, "Do not keep me informed.", {}, kNewRadioGroup},
    {ControlKind::RadioButton, 464, "Keep me informed."},
};
extern const DialogTemplate kDialog259 = {259, "Registration",         330,
                                          351, TemplateForm::Extended, kControls259};

// Registration
constexpr ControlTemplate kControls260[] = {
    {ControlKind::DropDownList, 361},
    {ControlKind::Edit, 348},
    {ControlKind::Edit, 353},
    {ControlKind::Edit, 346},
    {ControlKind::MultiLineEdit, 347},
    {ControlKind::MultiLineEdit, 349},
    {ControlKind::Edit, 362},
    {ControlKind::Edit, 410},
    {ControlKind::Edit, 360},
    {ControlKind::DropDownList, 409},
    {ControlKind::Edit, 365},
    {ControlKind::Edit, 366},
    {ControlKind::Edit, 321},
    {ControlKind::Edit, 367},
    {ControlKind::Edit, 368},
    {ControlKind::Edit, 447},
    {ControlKind::Picture, 34300, {}, {}, kStyleNone, 13003},
    {ControlKind::Label, 313, "Title: *"},
    {ControlKind::Label, 354, "First Name: *"},
    {ControlKind::Label, 357, "Surname: *"},
    {ControlKind::Label, 359, "Address 1: *"},
    {ControlKind::Label, 37023, "City/Town: *"},
    {ControlKind::Label, 37024, "Post Code: *"},
    {ControlKind::Label, 314, "Daytime Tel No: *"},
    {ControlKind::Label, 316, "Evening Tel No: *"},
    {ControlKind::Label, 315, "Mobile Tel No: *"},
    {ControlKind::Label, 317, "Fax No:"},
    {ControlKind::Label, 318, "Email Address: *"},
    {ControlKind::Label, 37011},
    {ControlKind::Label, 363, "Address 2:"},
    {ControlKind::Label, 37025, "County:"},
    {ControlKind::Label, 37026, "Country: *"},
    {ControlKind::Label, 37027, "Confirm Email: *"},
};
extern const DialogTemplate kDialog260 = {260, "Registration",         330,
                                          282, TemplateForm::Extended, kControls260};

// Registration
constexpr ControlTemplate kControls262[] = {
    {ControlKind::DropDownList, 323},
    {ControlKind::Edit, 364},
    {ControlKind::CheckBox, 416, "Autocar"},
    {ControlKind::CheckBox, 417, "Auto Express"},
    {ControlKind::CheckBox, 445, "Car"},
    {ControlKind::CheckBox, 418, "EVO"},
    {ControlKind::CheckBox, 428, "Max Power"},
    {ControlKind::CheckBox, 419, "Test Drive"},
    {ControlKind::CheckBox, 420, "Top Gear"},
    {ControlKind::CheckBox, 446, "Top Marque"},
    {ControlKind::CheckBox, 421, "What Car"},
    {ControlKind::CheckBox, 429, "Specialist / Other"},
    {ControlKind::CheckBox, 422, "Daily Mail"},
    {ControlKind::CheckBox, 423, "Daily Mirror"},
    {ControlKind::CheckBox, 424, "The Guardian"},
    {ControlKind::CheckBox, 432, "The Observer"},
    {ControlKind::CheckBox, 425, "Telegraph"},
    {ControlKind::CheckBox, 426, "Independent"},
    {ControlKind::CheckBox, 427, "The Times"},
    {ControlKind::CheckBox, 433, "Sunday Times"},
    {ControlKind::CheckBox, 434, "The Sun"},
    {ControlKind::CheckBox, 435, "Regional / Other"},
    {ControlKind::CheckBox, 436, "Autosport"},
    {ControlKind::CheckBox, 437, "Goodwood Fest. Of Speed"},
    {ControlKind::CheckBox, 438, "Goodwood Revival"},
    {ControlKind::CheckBox, 442, "Max Power"},
    {ControlKind::CheckBox, 439, "Motor Show Excel"},
    {ControlKind::CheckBox, 440, "Motor Show NEC"},
    {ControlKind::CheckBox, 441, "MPH"},
    {ControlKind::CheckBox, 443, "Superbike"},
    {ControlKind::CheckBox, 444, "Other"},
    {ControlKind::Label, -1, "How did you purchase the Device?"},
    {ControlKind::Label, 363, "Name of Dealer/Retailer?"},
    {ControlKind::Label, -1, "Did any of the following publications influence your purchase?"},
    {ControlKind::Picture, 34300, {}, {}, kStyleNone, 13003},
    {ControlKind::Group, -1, "Magazines"},
    {ControlKind::Group, -1, "Newspapers"},
    {ControlKind::Group, -1, "Exhibitions"},
};
extern const DialogTemplate kDialog262 = {262, "Registration", 330, 282, TemplateForm::Plain, kControls262};

// Registration
constexpr ControlTemplate kControls263[] = {
    {ControlKind::DropDownList, 411},
    {ControlKind::DropDownList, 412},
    {ControlKind::DropDownList, 413},
    {ControlKind::DropDownList, 414},
    {ControlKind::DropDownList, 415},
    {ControlKind::DropDownList, 333},
    {ControlKind::CheckBox, 334, "Does your job require you to drive ?"},
    {ControlKind::DropDownList, 335},
    {ControlKind::DropDownList, 336},
    {ControlKind::Label, 37028, "Who is the manufacturer of your primary vehicle?"},
    {ControlKind::Group, 37029, "Vehicles at Your Household"},
    {ControlKind::Label, 332, "What is your average annual mileage ? "},
    {ControlKind::Label, 350, "How many days per week do you spend driving? "},
    {ControlKind::Label, 351, "How many hours per day do you spend driving? "},
    {ControlKind::Picture, 34300, {}, {}, kStyleNone, 13003},
    {ControlKind::Group, 37030, "About You"},
    {ControlKind::Label, 37031, "What is your occupation?"},
    {ControlKind::Label, 37032, "What is your age group?"},
    {ControlKind::Label, 37033, "What is your marital status?"},
    {ControlKind::Label, 37034, "Who is the manufacturer of your secondary vehicle?"},
    {ControlKind::Label, 37035, "Please answer the following non mandatory questions about yourself:"},
};
extern const DialogTemplate kDialog263 = {263, "Registration", 330, 321, TemplateForm::Plain, kControls263};

// Registration
constexpr ControlTemplate kControls264[] = {
    {ControlKind::Picture, 34300, {}, {}, kStyleNone, 13003},
    {ControlKind::Label, 395,
     "Thank you very much for taking the time to complete the registration information."},
    {ControlKind::Label, 37036,
     "Please be assured that every form is evaluated and Corvantis uses this information in order to "
     "continually improve its products and services in the pursuit of excellence"},
    {ControlKind::Label, 37037,
     "Many new fixed camera sites and accident black spots are reported every day.\n\nSpeed limits "
     "associated with road works are also subject to frequent change.\n\nIt is therefore important to "
     "regularly download your Corvantis device."},
    {ControlKind::Label, 398, "Register now and receive a discount on your next database subscription."},
    {ControlKind::Label, 401, "Click here for more information about our services"},
};
extern const DialogTemplate kDialog264 = {264, "Registration", 330, 282, TemplateForm::Plain, kControls264};

// Registration
constexpr ControlTemplate kControls269[] = {
    {ControlKind::RadioButton, 455, "I &accept the terms of the agreement"},
    {ControlKind::RadioButton, 456, "I &decline the terms of the agreement"},
    {ControlKind::Group, 37014, "Select"},
    {ControlKind::Label, 418, "Please read and accept the following licensing agreement to continue:"},
    {ControlKind::MultiLineEdit, 457, {}, {}, kReadOnly},
};
extern const DialogTemplate kDialog269 = {269, "Registration", 322, 287, TemplateForm::Plain, kControls269};
} // namespace saplow
