-- Call counters of the procedures, and the fixture every test starts from.

DO $$
DECLARE
    p text;
BEGIN
    FOR p IN SELECT p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
             WHERE n.nspname = 'dbo' AND 'return_value' = ANY (p.proargnames) LOOP
        EXECUTE format('CREATE SEQUENCE dbo.%I', 'calls_' || p);
    END LOOP;
END $$;

-- The serial number texts the fixture knows: the database receives a unit's
-- serial number as the decimal text of its 32-bit value.
--   1292316714  M00712330, a unit with settings
--   1124139009  C00100001, a unit without settings
--   12345       a first-generation unit
CREATE FUNCTION reset_test_state() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    unit integer;
    p text;
BEGIN
    PERFORM dbo.restore_tables();
    TRUNCATE dbo.call_log, dbo.injected_failures, dbo.torvaiisettings, dbo.db2download,
        dbo.locationtypes2download, dbo.devicesettings, dbo.devices, dbo.countries, dbo.types, dbo.sunrise,
        dbo.ktmessages, dbo.firmware, dbo.topspeed, dbo.locationstatus, dbo.locations, dbo.positions,
        dbo.deletedlocations, dbo.uploadedlocations, dbo.locforeachdev, dbo.specialproperties,
        dbo.locationdatabases, dbo.locationdata2download, dbo.dbdownloaded, dbo.locationtypesdownloaded,
        dbo.roadmaps, dbo.road, dbo.point, dbo.legproperties, dbo.periods, dbo.locper, dbo.timeperiods,
        dbo.loctime, dbo.manufacturing, dbo.inetstatus, dbo.raslog, dbo.iplog, dbo.users, dbo.sn_cu
        RESTART IDENTITY CASCADE;
    FOR p IN SELECT sequencename FROM pg_sequences WHERE schemaname = 'dbo' AND sequencename LIKE 'calls\_%' LOOP
        EXECUTE format('ALTER SEQUENCE dbo.%I RESTART', p);
    END LOOP;

    -- Keys differ from codes, so that a mix-up shows.
    INSERT INTO dbo.countries (id_country, name, code, phonenumbera, phonenumberb, dialupnumber, dialupprefix,
                               internationaldialcode, homecountrydialcode, message) VALUES
        (10, 'Home', 0, '0800 100', '0800 101', ' 0845 000 111  ', '9', ' 00 ', ' 44 ', '\x4d30'),
        (11, 'Ireland', 1, '01 100', '01 101', '1850 111', '', '00', '353', NULL),
        (12, 'North', 2, '02 100', '02 101', '1850 222', '', '00', '354', NULL),
        (13, 'France', 3, '03 100', '03 101', '0836 333', '0', '00', '33', '\x4d33'),
        (50, 'Far', 40, '40 100', '40 101', '4040', '', '00', '40', NULL);
    INSERT INTO dbo.types (id_type, type_code, name, description, multipoint)
    SELECT 1000 + c, c, 'Type ' || c, 'Locations of type ' || c, c % 2 FROM generate_series(0, 250) c;
    INSERT INTO dbo.locationstatus VALUES (1, 1), (10, 10);
    INSERT INTO dbo.sunrise (dayofyear, sunrise, sunset) SELECT d, 300 + d, 1000 + d FROM generate_series(1, 360) d;
    INSERT INTO dbo.ktmessages VALUES (7, '\x4b54');
    -- Two names that share their first 31 characters.
    INSERT INTO dbo.users VALUES ('staff', 3), ('level0', 0), ('level1', 1), ('level2', 2), ('level3', 3),
        ('level4', 4), ('engineer.with.a.long.login.name.odd', 3), ('engineer.with.a.long.login.name.even', 4);

    INSERT INTO dbo.devices (serialnumber, score, pcbserialnumber) VALUES ('1292316714', 5, '987654')
    RETURNING id_device INTO unit;
    INSERT INTO dbo.torvaiisettings (
        id_device, id_country, countrycode, databaseversion, protocoltimeout, flags, warningrange,
        headingsensitive, volume, firstbeep, units, speedsensitive, audiowarningstart, autorange,
        muteontouch, contrastadjust, showdebuginfo, daylightsaving, timeoffsetfromgmt,
        trackinterval, language, speedtype, positionformat, dialupnumber, dialupprefix,
        useinternationaldial, internationaldialcode, homecountrydialcode, initflag, freememory,
        forcetodeletedatabase, forcetodownloaddatainterval, stolen, lastupdate,
        ignoredevicesettingsupdate, firmware, trackdisplayscale, mode, userselectedcountry,
        radarbandflags, x_sensitivity, ku_sensitivity, k_sensitivity, ka_sensitivity,
        radargeneralflags, stealthspeed, radarmutespeed, defaultonlinedisplay,
        defaultofflinedisplay, backlightbrightness, backlightonatnightonly, topspeedlogenable,
        topspeed, radarenable, stickyselections, odometer, pcbserialnumber, preferredfirmware,
        resetodoto0, vehicleprofile, vehicleheight, travelmanagerflags, bussinesstotal,
        communtingtotal, privatetotal, firstname, surname, address, postcode, dayphone, evephone,
        mobphone, email, sndaddr, soundflags, soundtype, warningspeed, warningflag, averagespeed,
        averagespeedcount, laserflags, laserstealthspeed, lasermutespeed, laserwarningtime,
        lasermutetime, radarmutetime, chipversion, ttff, averagettff, ttffcount, backlightcolour,
        locationsnum, alarmbacklightcolour, carriedbyte1, carriedbyte2,
        variablespeedlimitwarningspeed)
    VALUES (
        unit, 13, 3, '2021-06-01 10:20:30', 20, 'A', 1.25, 101, 102, 103, 104, 105, 106, 107, 108,
        109, 110, 111, 112, 113, 114, 115, 116, '0845 1234567   ', '9  ', 117, '00    ', '44 ', 118,
        119, 120, 121, 122, '2022-02-03 04:05:06', 123, 2.5, 124, 125, 126,
        '\x0102030405060708090a0b0c', 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138,
        187.5, 139, 140, 12345.5, '987654', 2.6, 141, 142, 250, 257, 100.25, 200.5, 300.75, 'Ann',
        'Owner', '1 High Street', 'AB1 2CD', '0123 456', '0123 789', '07700 900', 'ann@example.org',
        decode(repeat('5a', 200), 'hex'), 258, 3, 143, 'W', 144, 145, 'L', 146, 147, 148, 149, 150,
        151, 152, 153, 154, 155, 156, 157, 17, 34, 56);
    INSERT INTO dbo.db2download VALUES (unit, 13, 1), (unit, 50, 0);
    INSERT INTO dbo.locationtypes2download VALUES (unit, 1001, 1), (unit, 1005, 0), (unit, 1000, 1);
    INSERT INTO dbo.sn_cu VALUES (unit, 'Returned once for a new aerial');
    INSERT INTO dbo.devices (serialnumber, score) VALUES ('1124139009', 0);
END $$;

-- Beside the fixture's unit of type 3, a unit of each other type with a
-- settings row:
--   1375797250  R00100002, type 0
--   1124204547  C00200003, type 6
CREATE FUNCTION add_unit_of_each_type() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    serial text;
    unit integer;
BEGIN
    FOREACH serial IN ARRAY ARRAY['1375797250', '1124204547'] LOOP
        INSERT INTO dbo.devices (serialnumber, score) VALUES (serial, 1) RETURNING id_device INTO unit;
        INSERT INTO dbo.torvaiisettings (id_device, id_country, countrycode, protocoltimeout, volume,
                                         laserwarningtime)
        VALUES (unit, 11, 1, 20, 60, 5);
    END LOOP;
END $$;

SELECT dbo.reset_test_state();
