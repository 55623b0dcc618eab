/*
 * Names the numbers of the registration wizard's pages, controls and texts, so that page code can
 * load a page by its template number and then reach the controls through that page's window. The
 * numbers are plain constants with no run-time state. Controls need distinct numbers only within
 * one page, and some values repeat on another page. The template numbers have gaps, so the pages
 * have to be listed, not counted.
 */
#pragma once
// Resource ids of the registration wizard: its pages, their controls and its
// texts.

#include "platform/WinTypes.h"

namespace saplow::ids {

// Pages.
inline constexpr UINT IDD_REG_WELCOME = 259;
inline constexpr UINT IDD_REG_PERSONAL = 260;
inline constexpr UINT IDD_REG_PURCHASE = 262;
inline constexpr UINT IDD_REG_VEHICLE = 263;
inline constexpr UINT IDD_REG_FINISH = 264;
inline constexpr UINT IDD_REG_EULA = 269;

// The maker's banner at the top of every page.
inline constexpr int IDC_BANNER = 34300;

// The welcome page.
inline constexpr int IDC_SERIAL_LINE = 375;
inline constexpr int IDC_WELCOME = 377;
inline constexpr int IDC_PURCHASE_DATE = 404;
inline constexpr int IDC_PURCHASE_PROMPT = 405;
inline constexpr int IDC_REGISTERED_BEFORE = 407;
inline constexpr int IDC_FIRST_REGISTRATION = 408;
// Here the refusal has the lower number, so 463 plus a 0 or 1 flag for wanting news picks the
// matching control. The licence page has the opposite order, accept at 455 and decline at 456.
inline constexpr int IDC_NOT_INFORMED = 463;
inline constexpr int IDC_INFORMED = 464;
inline constexpr int IDC_PURCHASE_GROUP = 37010;
inline constexpr int IDC_MANDATORY_NOTE = 37015;
inline constexpr int IDC_REGISTER_PROMPT = 37016;
inline constexpr int IDC_DATA_PROTECTION_TEXT = 37017;
inline constexpr int IDC_DATA_PROTECTION_GROUP = 37018;

// The personal details page.
inline constexpr int IDC_MOBILE_PHONE = 321;
inline constexpr int IDC_SURNAME = 346;
inline constexpr int IDC_ADDRESS1 = 347;
inline constexpr int IDC_TITLE_TEXT = 348;
inline constexpr int IDC_ADDRESS2 = 349;
inline constexpr int IDC_FIRST_NAME = 353;
inline constexpr int IDC_POSTCODE = 360;
inline constexpr int IDC_TITLE_LIST = 361;
inline constexpr int IDC_TOWN = 362;
inline constexpr int IDC_DAY_PHONE = 365;
inline constexpr int IDC_EVENING_PHONE = 366;
inline constexpr int IDC_FAX = 367;
inline constexpr int IDC_EMAIL = 368;
inline constexpr int IDC_COUNTRY_LIST = 409;
inline constexpr int IDC_COUNTY = 410;
inline constexpr int IDC_EMAIL_CONFIRMATION = 447;
// A label needs a number of its own before GetDlgItem can reach it. No fixed step joins the labels
// to their fields: the day phone is 365 with label 314, the mobile phone 321 with label 315.
inline constexpr int IDC_TITLE_LABEL = 313;
inline constexpr int IDC_DAY_PHONE_LABEL = 314;
inline constexpr int IDC_MOBILE_PHONE_LABEL = 315;
inline constexpr int IDC_EVENING_PHONE_LABEL = 316;
inline constexpr int IDC_FAX_LABEL = 317;
inline constexpr int IDC_EMAIL_LABEL = 318;
inline constexpr int IDC_FIRST_NAME_LABEL = 354;
inline constexpr int IDC_SURNAME_LABEL = 357;
inline constexpr int IDC_ADDRESS1_LABEL = 359;
inline constexpr int IDC_ADDRESS2_LABEL = 363;
inline constexpr int IDC_PERSONAL_NOTE = 37011;
inline constexpr int IDC_TOWN_LABEL = 37023;
inline constexpr int IDC_POSTCODE_LABEL = 37024;
inline constexpr int IDC_COUNTY_LABEL = 37025;
inline constexpr int IDC_COUNTRY_LABEL = 37026;
inline constexpr int IDC_EMAIL_CONFIRMATION_LABEL = 37027;

// The purchase page.
inline constexpr int IDC_PURCHASE_WAY = 323;
// 363 is also the label of the second address line on the personal page, so set its text only
// through the purchase page's window.
inline constexpr int IDC_DEALER_LABEL = 363;
inline constexpr int IDC_DEALER = 364;
// The boxes from here on fill 416 to 446 except 430 and 431, but the groups are interleaved: the
// magazines are 416 to 421, 428, 429, 445 and 446. A loop over the magazines or the newspapers
// needs a list of numbers.
inline constexpr int IDC_MAGAZINE_AUTOCAR = 416;
inline constexpr int IDC_MAGAZINE_AUTO_EXPRESS = 417;
inline constexpr int IDC_MAGAZINE_CAR = 445;
inline constexpr int IDC_MAGAZINE_EVO = 418;
inline constexpr int IDC_MAGAZINE_MAX_POWER = 428;
inline constexpr int IDC_MAGAZINE_TEST_DRIVE = 419;
inline constexpr int IDC_MAGAZINE_TOP_GEAR = 420;
inline constexpr int IDC_MAGAZINE_TOP_MARQUE = 446;
inline constexpr int IDC_MAGAZINE_WHAT_CAR = 421;
inline constexpr int IDC_MAGAZINE_SPECIALIST_OTHER = 429;
inline constexpr int IDC_NEWSPAPER_DAILY_MAIL = 422;
inline constexpr int IDC_NEWSPAPER_DAILY_MIRROR = 423;
inline constexpr int IDC_NEWSPAPER_GUARDIAN = 424;
inline constexpr int IDC_NEWSPAPER_OBSERVER = 432;
inline constexpr int IDC_NEWSPAPER_TELEGRAPH = 425;
inline constexpr int IDC_NEWSPAPER_INDEPENDENT = 426;
inline constexpr int IDC_NEWSPAPER_TIMES = 427;
inline constexpr int IDC_NEWSPAPER_SUNDAY_TIMES = 433;
inline constexpr int IDC_NEWSPAPER_SUN = 434;
inline constexpr int IDC_NEWSPAPER_REGIONAL_OTHER = 435;
inline constexpr int IDC_EXHIBITION_AUTOSPORT = 436;
inline constexpr int IDC_EXHIBITION_GOODWOOD_FEST_OF_SPEED = 437;
inline constexpr int IDC_EXHIBITION_GOODWOOD_REVIVAL = 438;
// The exhibitions do fill one run, 436 to 444, though this one is listed out of number order.
inline constexpr int IDC_EXHIBITION_MAX_POWER = 442;
inline constexpr int IDC_EXHIBITION_MOTOR_SHOW_EXCEL = 439;
inline constexpr int IDC_EXHIBITION_MOTOR_SHOW_NEC = 440;
inline constexpr int IDC_EXHIBITION_MPH = 441;
inline constexpr int IDC_EXHIBITION_SUPERBIKE = 443;
inline constexpr int IDC_EXHIBITION_OTHER = 444;

// The vehicle page.
inline constexpr int IDC_ANNUAL_MILEAGE_LABEL = 332;
inline constexpr int IDC_ANNUAL_MILEAGE = 333;
inline constexpr int IDC_DRIVES_FOR_JOB = 334;
inline constexpr int IDC_DAYS_PER_WEEK = 335;
inline constexpr int IDC_HOURS_PER_DAY = 336;
// Both of these labels are their field plus 15: 335 gives 350 and 336 gives 351.
inline constexpr int IDC_DAYS_PER_WEEK_LABEL = 350;
inline constexpr int IDC_HOURS_PER_DAY_LABEL = 351;
inline constexpr int IDC_OCCUPATION = 411;
inline constexpr int IDC_AGE_GROUP = 412;
inline constexpr int IDC_MARITAL_STATUS = 413;
inline constexpr int IDC_PRIMARY_VEHICLE = 414;
inline constexpr int IDC_SECONDARY_VEHICLE = 415;
inline constexpr int IDC_PRIMARY_VEHICLE_LABEL = 37028;
inline constexpr int IDC_VEHICLES_GROUP = 37029;
inline constexpr int IDC_ABOUT_YOU_GROUP = 37030;
inline constexpr int IDC_OCCUPATION_LABEL = 37031;
inline constexpr int IDC_AGE_GROUP_LABEL = 37032;
inline constexpr int IDC_MARITAL_STATUS_LABEL = 37033;
inline constexpr int IDC_SECONDARY_VEHICLE_LABEL = 37034;
inline constexpr int IDC_VEHICLE_PROMPT = 37035;

// The last page.
inline constexpr int IDC_THANKS = 395;
inline constexpr int IDC_DIRECT_DEBIT = 398;
inline constexpr int IDC_SUBSCRIPTIONS = 401;
inline constexpr int IDC_EVALUATION_NOTE = 37036;
inline constexpr int IDC_DOWNLOAD_REMINDER = 37037;

// The licence page.
inline constexpr int IDC_EULA_PROMPT = 418;
// The prompt above shares 418 with a magazine box of the purchase page; the two stay apart as long
// as each is looked up on its own page.
inline constexpr int IDC_EULA_ACCEPT = 455;
inline constexpr int IDC_EULA_DECLINE = 456;
inline constexpr int IDC_EULA_TEXT = 457;
inline constexpr int IDC_EULA_GROUP = 37014;

// Texts.
inline constexpr UINT IDS_WEB_ADDRESS = 107;
inline constexpr UINT IDS_MAIL_ADDRESS = 131;
inline constexpr UINT IDS_WELCOME = 33697;
// Texts are numbered separately from controls, so 37012 and 37021 can sit among the control
// numbers without a clash.
inline constexpr UINT IDS_ACCEPT_LICENCE = 37012;
inline constexpr UINT IDS_KEEP_INFORMED = 37021;
inline constexpr UINT IDS_NOT_STORED = 37200;

} // namespace saplow::ids
