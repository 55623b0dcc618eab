-- The test database: the tables and procedures of the maker's server
-- database that the suite reaches, modelled in PostgreSQL. Procedures are
-- functions named as the procedures in lower case, each with an OUT
-- return_value and its outputs in the order of the call's markers.
--
-- Test machinery: every procedure logs its call in call_log; a failure is
-- injected for the first..last calls of a procedure by inject_failure. Calls
-- are counted by sequences, which a failed call does not roll back.

CREATE SCHEMA dbo;
ALTER DATABASE corvantis SET search_path = dbo, public;
SET search_path = dbo, public;

CREATE TABLE call_log (
    id bigserial PRIMARY KEY,
    procedure text NOT NULL,
    arguments text
);

CREATE TABLE injected_failures (
    procedure text PRIMARY KEY,
    first_call integer NOT NULL,
    last_call integer NOT NULL
);

CREATE FUNCTION begin_call(p text, arguments text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    n bigint := nextval(format('dbo.%I', 'calls_' || p));
BEGIN
    IF EXISTS (SELECT 1 FROM dbo.injected_failures f
               WHERE f.procedure = p AND n BETWEEN f.first_call AND f.last_call) THEN
        RAISE EXCEPTION 'injected failure in % (call %)', p, n;
    END IF;
    INSERT INTO dbo.call_log (procedure, arguments) VALUES (p, arguments);
END $$;

-- Calls first..last of the procedure fail, counted from the next call as 1.
CREATE FUNCTION inject_failure(p text, first_call integer, last_call integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    done bigint;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_sequences WHERE schemaname = 'dbo' AND sequencename = 'calls_' || p) THEN
        RAISE EXCEPTION 'no procedure %', p;
    END IF;
    done := COALESCE((SELECT last_value FROM pg_sequences WHERE schemaname = 'dbo' AND sequencename = 'calls_' || p),
                     0);
    INSERT INTO dbo.injected_failures VALUES (p, done + first_call, done + last_call)
    ON CONFLICT (procedure) DO UPDATE SET first_call = EXCLUDED.first_call, last_call = EXCLUDED.last_call;
END $$;

-- Queries fail as procedures do: make_queries_fail puts a view in the
-- table's place whose every query counts as one call; restore_tables puts
-- the tables back.
CREATE TABLE failing_tables (name text PRIMARY KEY);

CREATE FUNCTION query_may_fail(t text) RETURNS boolean
LANGUAGE plpgsql AS $$
DECLARE
    n bigint := nextval(format('dbo.%I', 'calls_' || t));
BEGIN
    IF EXISTS (SELECT 1 FROM dbo.injected_failures f
               WHERE f.procedure = t AND n BETWEEN f.first_call AND f.last_call) THEN
        RAISE EXCEPTION 'injected failure in % (call %)', t, n;
    END IF;
    RETURN true;
END $$;

CREATE FUNCTION make_queries_fail(t text, first_call integer, last_call integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('CREATE SEQUENCE IF NOT EXISTS dbo.%I', 'calls_' || t);
    EXECUTE format('ALTER TABLE dbo.%I RENAME TO %I', t, t || '_rows');
    EXECUTE format('CREATE VIEW dbo.%I AS SELECT * FROM dbo.%I WHERE (SELECT dbo.query_may_fail(%L))',
                   t, t || '_rows', t);
    INSERT INTO dbo.failing_tables VALUES (t);
    PERFORM dbo.inject_failure(t, first_call, last_call);
END $$;

CREATE FUNCTION restore_tables() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    t text;
BEGIN
    FOR t IN SELECT name FROM dbo.failing_tables LOOP
        EXECUTE format('DROP VIEW dbo.%I', t);
        EXECUTE format('ALTER TABLE dbo.%I RENAME TO %I', t || '_rows', t);
    END LOOP;
    DELETE FROM dbo.failing_tables;
END $$;

-- The server functions the suite's statements name.
CREATE FUNCTION getdate() RETURNS timestamp LANGUAGE sql AS $$ SELECT localtimestamp(0) $$;
CREATE FUNCTION formatserialnumber(serial varchar) RETURNS varchar LANGUAGE sql AS $$
    SELECT CASE WHEN (serial::bigint >> 24) IN (67, 77, 82)
        THEN chr((serial::bigint >> 24)::int) || lpad(((serial::bigint >> 16) & 255)::text, 3, '0')
             || lpad((serial::bigint & 65535)::text, 5, '0')
        ELSE serial END
$$;
CREATE TABLE countries (
    id_country integer PRIMARY KEY,
    name varchar(255),
    code integer,
    phonenumbera varchar(255),
    phonenumberb varchar(255),
    dialupnumber varchar(255),
    dialupprefix varchar(255),
    internationaldialcode varchar(255),
    homecountrydialcode varchar(255),
    message bytea
);

CREATE TABLE types (
    id_type integer PRIMARY KEY,
    type_code integer,
    name varchar(255),
    description varchar(255),
    multipoint integer
);

CREATE TABLE devices (
    id_device serial PRIMARY KEY,
    serialnumber varchar(50) UNIQUE,
    score integer,
    lastaddress integer,
    pcbserialnumber varchar(51),
    note text,
    forcedownload integer DEFAULT 0
);

CREATE TABLE db2download (
    id_device integer REFERENCES devices,
    id_country integer REFERENCES countries,
    downloadmaps integer,
    PRIMARY KEY (id_device, id_country)
);

CREATE TABLE locationtypes2download (
    id_device integer REFERENCES devices,
    id_type integer REFERENCES types,
    warn smallint,
    PRIMARY KEY (id_device, id_type)
);

CREATE TABLE devicesettings (
    id_setting serial PRIMARY KEY,
    id_device integer REFERENCES devices,
    id_country integer,
    volume integer, grnday integer, redday integer, amberday integer,
    grnnight integer, rednight integer, ambernight integer,
    dawn integer, dusk integer, testprog integer, countdown integer,
    sats integer, packet integer, range integer, speedsensitive integer,
    topspeed integer, use9 integer, stolen integer, nextuser integer,
    usermax integer, datestamp integer, packetsize integer,
    lastupdate timestamp, updatedby varchar(255), updatepurpose varchar(255),
    updatecounter integer, euro integer,
    radarmutespeed integer, stealthspeed integer,
    x_threshold integer, k_threshold integer, ka_threshold integer,
    x_band integer, x_bandsound integer, k_band integer, k_bandsound integer,
    ka_band integer, ka_bandsound integer, firmware integer,
    phonea varchar(255), phoneb varchar(255)
);

CREATE TABLE sunrise (
    id_sunrise serial PRIMARY KEY,
    dayofyear integer,
    sunrise integer,
    sunset integer
);

CREATE TABLE ktmessages (
    id_message integer PRIMARY KEY,
    message bytea
);

CREATE TABLE firmware (
    id_rec serial PRIMARY KEY,
    id_country integer,
    devicetype integer,
    version real,
    data bytea,
    message bytea
);

CREATE TABLE topspeed (
    id serial PRIMARY KEY,
    id_device integer,
    speed integer,
    stamp timestamp
);

-- Location data and what units download of it.
CREATE TABLE locationstatus (
    id_locationstatus integer PRIMARY KEY,
    code integer
);

CREATE TABLE locations (
    id_location serial PRIMARY KEY,
    id_type integer,
    id_country integer,
    id_locationstatus integer,
    id_sourcedevice integer,
    name varchar(255),
    source varchar(255),
    description varchar(255),
    datestamp timestamp,
    variablespeed boolean DEFAULT false,
    headtotarmax integer DEFAULT 0,
    headtotarmin integer DEFAULT 0,
    tarheading integer DEFAULT 0,
    headtotarmax1 integer DEFAULT 0,
    headtotarmin1 integer DEFAULT 0,
    tarheading1 integer DEFAULT 0,
    speedzone integer DEFAULT 0
);

CREATE TABLE positions (
    id_position serial PRIMARY KEY,
    id_location integer REFERENCES locations,
    latitude real,
    longitude real
);

CREATE TABLE deletedlocations (
    id serial PRIMARY KEY,
    id_device integer,
    id_location integer
);

CREATE TABLE uploadedlocations (
    id serial PRIMARY KEY,
    serialnumber varchar(101),
    data bytea
);

CREATE TABLE locforeachdev (
    id_devtype integer,
    id_type integer
);

CREATE TABLE specialproperties (
    id_location integer,
    widthonbridge real, hightonbidge real, weightonbridge real,
    widthunderbridge real, hightunderbridge real
);

CREATE TABLE locationdatabases (
    id_database serial PRIMARY KEY,
    datetimeissued timestamp,
    id_country integer
);

CREATE TABLE locationdata2download (
    id_rec serial PRIMARY KEY,
    id_database integer,
    id_location integer,
    data bytea,
    headingonlydata bytea
);

CREATE TABLE dbdownloaded (
    id_device integer,
    id_country integer,
    datetime timestamp,
    hadmaps integer,
    PRIMARY KEY (id_device, id_country)
);

CREATE TABLE locationtypesdownloaded (
    id_device integer,
    id_type integer,
    downloaded timestamp,
    PRIMARY KEY (id_device, id_type)
);

-- Roads, legs and time periods of locations.
CREATE TABLE roadmaps (id_roadmap serial PRIMARY KEY, id_location integer);
CREATE TABLE road (id_road serial PRIMARY KEY, id_roadmap integer, start_latitude real, start_longitude real,
                   name varchar(255), id_roadtype integer);
CREATE TABLE point (id_point serial PRIMARY KEY, id_road integer, seq integer, latitude real, longitude real);
CREATE TABLE legproperties (id_point integer, type integer);
CREATE TABLE periods (id_period serial PRIMARY KEY, "from" timestamp, "to" timestamp);
CREATE TABLE locper (id_location integer, id_period integer, weekdaysonly boolean);
CREATE TABLE timeperiods (tpid serial PRIMARY KEY, starttime varchar(255), endtime varchar(255));
CREATE TABLE loctime (id_location integer, id_timeperiod integer);

-- The server's own logs.
CREATE TABLE manufacturing (id serial PRIMARY KEY, serialnumber varchar(50), arguments text);
CREATE TABLE inetstatus (id serial PRIMARY KEY, servername varchar(51), arguments text);
CREATE TABLE raslog (id serial PRIMARY KEY, serialnumber varchar(51), stamp timestamp, message text, comport integer);
CREATE TABLE iplog (id serial PRIMARY KEY, serialnumber varchar(50), stamp timestamp, message text, ip varchar(16));
-- One settings row per second-generation unit.
CREATE TABLE torvaiisettings (
    id_torvaiisetting serial PRIMARY KEY,
    id_device integer NOT NULL REFERENCES devices,
    id_country integer,
    countrycode integer,
    databaseversion timestamp,
    protocoltimeout integer,
    flags varchar,
    warningrange real,
    headingsensitive integer,
    volume integer,
    firstbeep integer,
    units integer,
    speedsensitive integer,
    audiowarningstart integer,
    autorange integer,
    muteontouch integer,
    contrastadjust integer,
    showdebuginfo integer,
    daylightsaving integer,
    timeoffsetfromgmt integer,
    trackinterval integer,
    language integer,
    speedtype integer,
    positionformat integer,
    dialupnumber varchar,
    dialupprefix varchar,
    useinternationaldial integer,
    internationaldialcode varchar,
    homecountrydialcode varchar,
    initflag integer,
    freememory integer,
    forcetodeletedatabase integer,
    forcetodownloaddatainterval integer,
    stolen integer,
    lastupdate timestamp,
    ignoredevicesettingsupdate integer,
    firmware real,
    trackdisplayscale integer,
    mode integer,
    userselectedcountry integer,
    radarbandflags bytea,
    x_sensitivity integer,
    ku_sensitivity integer,
    k_sensitivity integer,
    ka_sensitivity integer,
    radargeneralflags integer,
    stealthspeed integer,
    radarmutespeed integer,
    defaultonlinedisplay integer,
    defaultofflinedisplay integer,
    backlightbrightness integer,
    backlightonatnightonly integer,
    topspeedlogenable integer,
    topspeed real,
    radarenable integer,
    stickyselections integer,
    odometer real,
    pcbserialnumber varchar,
    preferredfirmware real,
    resetodoto0 integer,
    vehicleprofile integer,
    vehicleheight integer,
    travelmanagerflags integer,
    bussinesstotal real,
    communtingtotal real,
    privatetotal real,
    firstname varchar,
    surname varchar,
    address varchar,
    postcode varchar,
    dayphone varchar,
    evephone varchar,
    mobphone varchar,
    email varchar,
    sndaddr bytea,
    soundflags integer,
    soundtype integer,
    warningspeed integer,
    warningflag varchar,
    averagespeed integer,
    averagespeedcount integer,
    laserflags varchar,
    laserstealthspeed integer,
    lasermutespeed integer,
    laserwarningtime integer,
    lasermutetime integer,
    radarmutetime integer,
    chipversion integer,
    ttff integer,
    averagettff integer,
    ttffcount integer,
    backlightcolour integer,
    locationsnum integer,
    alarmbacklightcolour integer,
    carriedbyte1 smallint,
    carriedbyte2 smallint,
    variablespeedlimitwarningspeed smallint,
    message bytea
);
CREATE FUNCTION device_of(serial varchar) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    device integer := (SELECT d.id_device FROM dbo.devices d WHERE d.serialnumber = serial);
BEGIN
    IF device IS NULL THEN
        RAISE EXCEPTION 'unknown unit %', serial;
    END IF;
    RETURN device;
END $$;

-- Settings rows.

CREATE FUNCTION resetsettingstodefault(serialnumber varchar, countrycodetemplate integer, devicetype integer,
                                       OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('resetsettingstodefault', concat_ws(',', serialnumber, countrycodetemplate, devicetype));
    UPDATE dbo.torvaiisettings SET volume = 50, flags = NULL WHERE id_device = dbo.device_of(serialnumber);
    return_value := 0;
END $$;

CREATE FUNCTION setflagstozero(serialnumber varchar, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('setflagstozero', serialnumber);
    UPDATE dbo.torvaiisettings SET flags = NULL WHERE id_device = dbo.device_of(serialnumber);
    return_value := 0;
END $$;

CREATE FUNCTION createnewtorvaiisettings2(serialnumber varchar, countrycodetemplate integer, devicetype integer,
                                          OUT return_value integer)
LANGUAGE plpgsql AS $$
DECLARE
    device integer;
BEGIN
    PERFORM dbo.begin_call('createnewtorvaiisettings2', concat_ws(',', serialnumber, countrycodetemplate, devicetype));
    INSERT INTO dbo.devices (serialnumber) VALUES (serialnumber) ON CONFLICT DO NOTHING;
    device := dbo.device_of(serialnumber);
    INSERT INTO dbo.torvaiisettings (id_device, id_country, countrycode, protocoltimeout, volume, laserwarningtime)
    SELECT device, c.id_country, c.code, 20, 50, 5 FROM dbo.countries c WHERE c.code = countrycodetemplate;
    return_value := 0;
END $$;

CREATE FUNCTION updatefirmwareintorvaiisettings(OUT return_value integer, IN pcbserialnumber varchar,
                                                IN firmware real, OUT serialnumber varchar)
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    device integer := (SELECT d.id_device FROM dbo.devices d WHERE d.pcbserialnumber = pcbserialnumber);
BEGIN
    PERFORM dbo.begin_call('updatefirmwareintorvaiisettings', concat_ws(',', pcbserialnumber, firmware));
    IF device IS NULL THEN
        return_value := 1;
        RETURN;
    END IF;
    UPDATE dbo.torvaiisettings t SET firmware = updatefirmwareintorvaiisettings.firmware WHERE t.id_device = device;
    serialnumber := (SELECT d.serialnumber FROM dbo.devices d WHERE d.id_device = device);
    return_value := 0;
END $$;

CREATE FUNCTION updatedbversion(serialnumber varchar, databaseversion timestamp, OUT return_value integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
BEGIN
    PERFORM dbo.begin_call('updatedbversion', concat_ws(',', serialnumber, databaseversion));
    UPDATE dbo.torvaiisettings t SET databaseversion = updatedbversion.databaseversion
    WHERE t.id_device = dbo.device_of(serialnumber);
    return_value := 0;
END $$;

CREATE FUNCTION updatelastadd(id_device integer, address integer, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('updatelastadd', concat_ws(',', id_device, address));
    UPDATE dbo.devices d SET lastaddress = address WHERE d.id_device = updatelastadd.id_device;
    return_value := 0;
END $$;

CREATE FUNCTION setforcedownloadflag(serialnumber varchar, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('setforcedownloadflag', serialnumber);
    UPDATE dbo.devices d SET forcedownload = 1 WHERE d.serialnumber = setforcedownloadflag.serialnumber;
    return_value := 0;
END $$;

-- First-generation units.

CREATE FUNCTION createnewdeviceidandsettings(
    serialnumber varchar, id_country integer, volume integer, grnday integer, redday integer,
    amberday integer, grnnight integer, rednight integer, ambernight integer, dawn integer, dusk integer,
    testprog integer, countdown integer, sats integer, packet integer, range integer, speedsensitive integer,
    topspeed integer, use9 integer, stolen integer, nextuser integer, usermax integer, datestamp integer,
    packetsize integer, lastupdate timestamp, updatedby varchar, updatepurpose varchar, updatecounter integer,
    euro integer, OUT return_value integer)
LANGUAGE plpgsql AS $$
DECLARE
    device integer;
BEGIN
    PERFORM dbo.begin_call('createnewdeviceidandsettings', concat_ws(',', serialnumber, id_country, updatedby));
    INSERT INTO dbo.devices (serialnumber, score) VALUES (serialnumber, 0) RETURNING devices.id_device INTO device;
    INSERT INTO dbo.devicesettings (id_device, id_country, volume, grnday, redday, amberday, grnnight, rednight,
        ambernight, dawn, dusk, testprog, countdown, sats, packet, range, speedsensitive, topspeed, use9, stolen,
        nextuser, usermax, datestamp, packetsize, lastupdate, updatedby, updatepurpose, updatecounter, euro)
    VALUES (device, id_country, volume, grnday, redday, amberday, grnnight, rednight, ambernight, dawn, dusk,
        testprog, countdown, sats, packet, range, speedsensitive, topspeed, use9, stolen, nextuser, usermax,
        datestamp, packetsize, lastupdate, updatedby, updatepurpose, updatecounter, euro);
    return_value := 0;
END $$;

CREATE FUNCTION updatedevicesettings(
    id_setting integer, id_country integer, volume integer, grnday integer, redday integer,
    amberday integer, grnnight integer, rednight integer, ambernight integer, dawn integer, dusk integer,
    testprog integer, countdown integer, sats integer, packet integer, range integer, speedsensitive integer,
    topspeed integer, use9 integer, stolen integer, nextuser integer, usermax integer, datestamp integer,
    packetsize integer, lastupdate timestamp, updatedby varchar, updatepurpose varchar, updatecounter integer,
    euro integer, radarmutespeed integer, stealthspeed integer, x_threshold integer, k_threshold integer,
    ka_threshold integer, x_band integer, x_bandsound integer, k_band integer, k_bandsound integer,
    ka_band integer, ka_bandsound integer, firmware integer, phonea varchar, phoneb varchar,
    OUT return_value integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
BEGIN
    PERFORM dbo.begin_call('updatedevicesettings', concat_ws(',', id_setting, id_country, volume, topspeed,
        updatedby, updatepurpose, updatecounter));
    UPDATE dbo.devicesettings s SET id_country = updatedevicesettings.id_country,
        volume = updatedevicesettings.volume, grnday = updatedevicesettings.grnday,
        redday = updatedevicesettings.redday, amberday = updatedevicesettings.amberday,
        grnnight = updatedevicesettings.grnnight, rednight = updatedevicesettings.rednight,
        ambernight = updatedevicesettings.ambernight, dawn = updatedevicesettings.dawn,
        dusk = updatedevicesettings.dusk, testprog = updatedevicesettings.testprog,
        countdown = updatedevicesettings.countdown, sats = updatedevicesettings.sats,
        packet = updatedevicesettings.packet, range = updatedevicesettings.range,
        speedsensitive = updatedevicesettings.speedsensitive, topspeed = updatedevicesettings.topspeed,
        use9 = updatedevicesettings.use9, stolen = updatedevicesettings.stolen,
        nextuser = updatedevicesettings.nextuser, usermax = updatedevicesettings.usermax,
        datestamp = updatedevicesettings.datestamp, packetsize = updatedevicesettings.packetsize,
        lastupdate = updatedevicesettings.lastupdate, updatedby = updatedevicesettings.updatedby,
        updatepurpose = updatedevicesettings.updatepurpose, updatecounter = updatedevicesettings.updatecounter,
        euro = updatedevicesettings.euro, radarmutespeed = updatedevicesettings.radarmutespeed,
        stealthspeed = updatedevicesettings.stealthspeed, x_threshold = updatedevicesettings.x_threshold,
        k_threshold = updatedevicesettings.k_threshold, ka_threshold = updatedevicesettings.ka_threshold,
        x_band = updatedevicesettings.x_band, x_bandsound = updatedevicesettings.x_bandsound,
        k_band = updatedevicesettings.k_band, k_bandsound = updatedevicesettings.k_bandsound,
        ka_band = updatedevicesettings.ka_band, ka_bandsound = updatedevicesettings.ka_bandsound,
        firmware = updatedevicesettings.firmware, phonea = updatedevicesettings.phonea,
        phoneb = updatedevicesettings.phoneb
    WHERE s.id_setting = updatedevicesettings.id_setting;
    return_value := CASE WHEN FOUND THEN 0 ELSE 1 END;
END $$;

-- Download selections.

CREATE FUNCTION updatedb2download(serialnumber varchar, countrycode integer, date timestamp, downloadmaps integer,
                                  OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('updatedb2download', concat_ws(',', serialnumber, countrycode, downloadmaps));
    INSERT INTO dbo.db2download (id_device, id_country, downloadmaps)
    SELECT dbo.device_of(serialnumber), c.id_country, downloadmaps FROM dbo.countries c WHERE c.code = countrycode
    ON CONFLICT (id_device, id_country) DO UPDATE SET downloadmaps = EXCLUDED.downloadmaps;
    return_value := 0;
END $$;

CREATE FUNCTION deletefromdb2download(serialnumber varchar, countrycode integer, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('deletefromdb2download', concat_ws(',', serialnumber, countrycode));
    DELETE FROM dbo.db2download d USING dbo.countries c
    WHERE d.id_device = dbo.device_of(serialnumber) AND d.id_country = c.id_country AND c.code = countrycode;
    return_value := 0;
END $$;

CREATE FUNCTION updatelocationtypes2download(serialnumber varchar, typecode integer, bwarn integer,
                                             OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('updatelocationtypes2download', concat_ws(',', serialnumber, typecode, bwarn));
    INSERT INTO dbo.locationtypes2download (id_device, id_type, warn)
    SELECT dbo.device_of(serialnumber), t.id_type, bwarn FROM dbo.types t WHERE t.type_code = typecode
    ON CONFLICT (id_device, id_type) DO UPDATE SET warn = EXCLUDED.warn;
    return_value := 0;
END $$;

CREATE FUNCTION deletefromlocationtypes2download(serialnumber varchar, typecode integer, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('deletefromlocationtypes2download', concat_ws(',', serialnumber, typecode));
    DELETE FROM dbo.locationtypes2download l USING dbo.types t
    WHERE l.id_device = dbo.device_of(serialnumber) AND l.id_type = t.id_type AND t.type_code = typecode;
    return_value := 0;
END $$;

CREATE FUNCTION adddownloadedlocationtype(serialnumber varchar, typecode integer, "when" timestamp,
                                          OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('adddownloadedlocationtype', concat_ws(',', serialnumber, typecode, "when"));
    INSERT INTO dbo.locationtypesdownloaded
    SELECT dbo.device_of(serialnumber), t.id_type, "when" FROM dbo.types t WHERE t.type_code = typecode
    ON CONFLICT DO NOTHING;
    return_value := 0;
END $$;

CREATE FUNCTION deletefromdbdownloaded(serialnumber varchar, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('deletefromdbdownloaded', serialnumber);
    DELETE FROM dbo.dbdownloaded WHERE id_device = dbo.device_of(serialnumber);
    return_value := 0;
END $$;

CREATE FUNCTION deletefromlocationtypesdownloaded(serialnumber varchar, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('deletefromlocationtypesdownloaded', serialnumber);
    DELETE FROM dbo.locationtypesdownloaded WHERE id_device = dbo.device_of(serialnumber);
    return_value := 0;
END $$;

CREATE FUNCTION updatedownloadeddatabase2(id_device integer, id_country integer, downloaddatetime timestamp,
                                          hadmaps integer, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('updatedownloadeddatabase2', concat_ws(',', id_device, id_country, downloaddatetime,
                                                                  hadmaps));
    INSERT INTO dbo.dbdownloaded VALUES (id_device, id_country, downloaddatetime, hadmaps)
    ON CONFLICT ON CONSTRAINT dbdownloaded_pkey
    DO UPDATE SET datetime = EXCLUDED.datetime, hadmaps = EXCLUDED.hadmaps;
    return_value := 0;
END $$;

-- Locations users add and delete.

CREATE FUNCTION addktnewlocation(serialnumber varchar, name varchar, source varchar, description varchar,
    headtotarmax integer, headtotarmin integer, tarheading integer, headtotarmax1 integer, headtotarmin1 integer,
    tarheading1 integer, speedzone integer, latitude double precision, longitude double precision,
    radius double precision, coutrycode integer, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('addktnewlocation', concat_ws(',', serialnumber, name, source, description, speedzone,
                                                         latitude, longitude, radius, coutrycode));
    return_value := 0;
END $$;

CREATE FUNCTION addktdeletedlocation(serialnumber varchar, id_deletedlocation integer, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('addktdeletedlocation', concat_ws(',', serialnumber, id_deletedlocation));
    INSERT INTO dbo.deletedlocations (id_device, id_location) VALUES (dbo.device_of(serialnumber), id_deletedlocation);
    return_value := 0;
END $$;

CREATE FUNCTION insertintolocationandposition(id_type integer, id_country integer, id_sourcedevice integer,
    id_locationstatus integer, name varchar, source varchar, description varchar, datestamp timestamp,
    headtotarmax integer, headtotarmin integer, tarheading integer, speedzone integer, latitude real,
    longitude real, OUT return_value integer)
LANGUAGE plpgsql AS $$
DECLARE
    location integer;
BEGIN
    PERFORM dbo.begin_call('insertintolocationandposition', concat_ws(',', id_type, id_country, id_sourcedevice,
        id_locationstatus, name, source, description, speedzone, latitude, longitude));
    INSERT INTO dbo.locations (id_type, id_country, id_locationstatus, id_sourcedevice, name, source, description,
        datestamp, headtotarmax, headtotarmin, tarheading, speedzone)
    VALUES (id_type, id_country, id_locationstatus, id_sourcedevice, name, source, description, datestamp,
        headtotarmax, headtotarmin, tarheading, speedzone)
    RETURNING locations.id_location INTO location;
    INSERT INTO dbo.positions (id_location, latitude, longitude) VALUES (location, latitude, longitude);
    return_value := 0;
END $$;

CREATE FUNCTION insertuploadedlocation(serialnumber varchar, data bytea, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('insertuploadedlocation', concat_ws(',', serialnumber, length(data)));
    INSERT INTO dbo.uploadedlocations (serialnumber, data) VALUES (serialnumber, data);
    return_value := 0;
END $$;

-- The settings program's users. The driver hands a function's result to its
-- return value, so the level itself cannot come back as a row here.
CREATE TABLE users (username varchar(255) PRIMARY KEY, accesslevel integer);

CREATE FUNCTION getaccesslevel(username varchar, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('getaccesslevel', username);
    return_value := CASE WHEN EXISTS (SELECT 1 FROM dbo.users u WHERE u.username = getaccesslevel.username)
                    THEN 0 ELSE 1 END;
END $$;

-- A unit's identity.

CREATE FUNCTION isvalidserialnumber(serialnumber varchar, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('isvalidserialnumber', serialnumber);
    return_value := CASE WHEN EXISTS (SELECT 1 FROM dbo.devices d WHERE d.serialnumber = isvalidserialnumber.serialnumber)
                    THEN 1 ELSE 0 END;
END $$;

CREATE FUNCTION serializeunit(serialnumber varchar, pcbserialnumber varchar, countrycodetemplate integer,
                              OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('serializeunit', concat_ws(',', serialnumber, pcbserialnumber, countrycodetemplate));
    INSERT INTO dbo.devices (serialnumber, pcbserialnumber) VALUES (serialnumber, pcbserialnumber)
    ON CONFLICT ON CONSTRAINT devices_serialnumber_key DO UPDATE SET pcbserialnumber = EXCLUDED.pcbserialnumber;
    return_value := 0;
END $$;

CREATE FUNCTION updatenoteinsncu(serialnumber varchar, note text, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('updatenoteinsncu', concat_ws(',', serialnumber, length(note)));
    UPDATE dbo.devices d SET note = updatenoteinsncu.note WHERE d.serialnumber = updatenoteinsncu.serialnumber;
    return_value := 0;
END $$;

CREATE FUNCTION updatepcbserialnumber(serialnumber varchar, pcbserialnumber varchar, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('updatepcbserialnumber', concat_ws(',', serialnumber, pcbserialnumber));
    UPDATE dbo.devices d SET pcbserialnumber = updatepcbserialnumber.pcbserialnumber
    WHERE d.serialnumber = updatepcbserialnumber.serialnumber;
    return_value := 0;
END $$;

CREATE FUNCTION doesserialnumberexist(serialnumber varchar, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('doesserialnumberexist', serialnumber);
    return_value := (SELECT count(*) FROM dbo.devices d WHERE d.serialnumber = doesserialnumberexist.serialnumber);
END $$;

CREATE FUNCTION doesduplicatepcbexists(serialnumber varchar, pcbserialnumber varchar, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('doesduplicatepcbexists', concat_ws(',', serialnumber, pcbserialnumber));
    return_value := (SELECT count(*) FROM dbo.devices d
                     WHERE d.pcbserialnumber = doesduplicatepcbexists.pcbserialnumber
                       AND d.serialnumber <> doesduplicatepcbexists.serialnumber);
END $$;

CREATE FUNCTION setpcbstonull(pcbserialnumber varchar, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('setpcbstonull', pcbserialnumber);
    UPDATE dbo.devices d SET pcbserialnumber = NULL WHERE d.pcbserialnumber = setpcbstonull.pcbserialnumber;
    return_value := 0;
END $$;

CREATE FUNCTION insertmanufacturing(serialnumber varchar, devicetype integer, username varchar, message text,
    flashtest integer, ramtest integer, batterybackedramtest integer, touchchiptest integer,
    soundchiptest integer, touchscreeninteractivetest integer, temperatureinteractivetest integer,
    contrastinteractivetest integer, lcdinteractivetest integer, soundinteractivetest integer,
    gpsinteractivetest integer, buttontest integer, beepertest integer, backlighttest integer,
    volumetest integer, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('insertmanufacturing', concat_ws(',', serialnumber, devicetype, username, flashtest,
                                                            volumetest));
    return_value := 0;
END $$;

-- The communication server's logs.

CREATE FUNCTION updatemodemstatus(servername varchar, port varchar, message text, status varchar,
    currentserialnumber varchar, success integer, warning integer, fail integer, userlocations integer,
    writesettings integer, writemasterdb integer, writedd integer, readuserdb integer, readsettings integer,
    readserialno integer, clearuserdb integer, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('updatemodemstatus', concat_ws(',', servername, port, status, currentserialnumber,
                                                          success, clearuserdb));
    return_value := 0;
END $$;

CREATE FUNCTION insertinetstatus(servername varchar, ip varchar, message text, status varchar,
    currentserialnumber varchar, success integer, warning integer, fail integer, userlocations integer,
    writesettings integer, writemasterdb integer, writedd integer, readuserdb integer, readsettings integer,
    readserialno integer, clearuserdb integer, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('insertinetstatus', concat_ws(',', servername, ip, status, currentserialnumber,
                                                         success, clearuserdb));
    INSERT INTO dbo.inetstatus (servername, arguments) VALUES (servername, status);
    return_value := 0;
END $$;

CREATE FUNCTION deletefrominetstatusbycomputer(servername varchar, OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('deletefrominetstatusbycomputer', servername);
    DELETE FROM dbo.inetstatus s WHERE s.servername = deletefrominetstatusbycomputer.servername;
    return_value := 0;
END $$;

CREATE FUNCTION insertintoraslog(serialnumber varchar, datetimestamp timestamp, message text, comport integer,
                                 OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('insertintoraslog', concat_ws(',', serialnumber, datetimestamp, comport));
    INSERT INTO dbo.raslog (serialnumber, stamp, message, comport) VALUES (serialnumber, datetimestamp, message, comport);
    return_value := 0;
END $$;

CREATE FUNCTION insertintoiplog(serialnumber varchar, datetimestamp timestamp, message text, ip varchar,
                                OUT return_value integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('insertintoiplog', concat_ws(',', serialnumber, datetimestamp, ip));
    INSERT INTO dbo.iplog (serialnumber, stamp, message, ip) VALUES (serialnumber, datetimestamp, message, ip);
    return_value := 0;
END $$;
-- The whole settings row of a unit, read and written.

CREATE FUNCTION readtorvaiisettings2(
    OUT return_value integer,
    IN serialnumber varchar,
    OUT id_torvaiisetting integer,
    OUT id_device integer,
    OUT id_country integer,
    OUT countrycode integer,
    OUT databaseversion timestamp,
    OUT protocoltimeout integer,
    OUT flags varchar,
    OUT warningrange real,
    OUT headingsensitive integer,
    OUT volume integer,
    OUT firstbeep integer,
    OUT units integer,
    OUT speedsensitive integer,
    OUT audiowarningstart integer,
    OUT autorange integer,
    OUT muteontouch integer,
    OUT contrastadjust integer,
    OUT showdebuginfo integer,
    OUT daylightsaving integer,
    OUT timeoffsetfromgmt integer,
    OUT trackinterval integer,
    OUT language integer,
    OUT speedtype integer,
    OUT positionformat integer,
    OUT dialupnumber varchar,
    OUT dialupprefix varchar,
    OUT useinternationaldial integer,
    OUT internationaldialcode varchar,
    OUT homecountrydialcode varchar,
    OUT initflag integer,
    OUT freememory integer,
    OUT forcetodeletedatabase integer,
    OUT forcetodownloaddatainterval integer,
    OUT stolen integer,
    OUT lastupdate timestamp,
    OUT ignoredevicesettingsupdate integer,
    OUT firmware real,
    OUT trackdisplayscale integer,
    OUT mode integer,
    OUT userselectedcountry integer,
    OUT radarbandflags bytea,
    OUT x_sensitivity integer,
    OUT ku_sensitivity integer,
    OUT k_sensitivity integer,
    OUT ka_sensitivity integer,
    OUT radargeneralflags integer,
    OUT stealthspeed integer,
    OUT radarmutespeed integer,
    OUT defaultonlinedisplay integer,
    OUT defaultofflinedisplay integer,
    OUT backlightbrightness integer,
    OUT backlightonatnightonly integer,
    OUT topspeedlogenable integer,
    OUT topspeed real,
    OUT radarenable integer,
    OUT stickyselections integer,
    OUT odometer real,
    OUT pcbserialnumber varchar,
    OUT preferredfirmware real,
    OUT resetodoto0 integer,
    OUT vehicleprofile integer,
    OUT vehicleheight integer,
    OUT travelmanagerflags integer,
    OUT bussinesstotal real,
    OUT communtingtotal real,
    OUT privatetotal real,
    OUT firstname varchar,
    OUT surname varchar,
    OUT address varchar,
    OUT postcode varchar,
    OUT dayphone varchar,
    OUT evephone varchar,
    OUT mobphone varchar,
    OUT email varchar,
    OUT sndaddr bytea,
    OUT soundflags integer,
    OUT soundtype integer,
    OUT warningspeed integer,
    OUT warningflag varchar,
    OUT averagespeed integer,
    OUT averagespeedcount integer,
    OUT laserflags varchar,
    OUT laserstealthspeed integer,
    OUT lasermutespeed integer,
    OUT laserwarningtime integer,
    OUT lasermutetime integer,
    OUT radarmutetime integer,
    OUT chipversion integer,
    OUT ttff integer,
    OUT averagettff integer,
    OUT ttffcount integer,
    OUT backlightcolour integer,
    OUT locationsnum integer,
    OUT alarmbacklightcolour integer,
    OUT carriedbyte1 smallint,
    OUT carriedbyte2 smallint,
    OUT variablespeedlimitwarningspeed smallint)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
    PERFORM dbo.begin_call('readtorvaiisettings2', readtorvaiisettings2.serialnumber);
    SELECT s.id_torvaiisetting, d.id_device, s.id_country, s.countrycode, s.databaseversion,
        s.protocoltimeout, s.flags, s.warningrange, s.headingsensitive, s.volume, s.firstbeep,
        s.units, s.speedsensitive, s.audiowarningstart, s.autorange, s.muteontouch,
        s.contrastadjust, s.showdebuginfo, s.daylightsaving, s.timeoffsetfromgmt,
        s.trackinterval, s.language, s.speedtype, s.positionformat, s.dialupnumber,
        s.dialupprefix, s.useinternationaldial, s.internationaldialcode, s.homecountrydialcode,
        s.initflag, s.freememory, s.forcetodeletedatabase, s.forcetodownloaddatainterval,
        s.stolen, s.lastupdate, s.ignoredevicesettingsupdate, s.firmware, s.trackdisplayscale,
        s.mode, s.userselectedcountry, s.radarbandflags, s.x_sensitivity, s.ku_sensitivity,
        s.k_sensitivity, s.ka_sensitivity, s.radargeneralflags, s.stealthspeed,
        s.radarmutespeed, s.defaultonlinedisplay, s.defaultofflinedisplay,
        s.backlightbrightness, s.backlightonatnightonly, s.topspeedlogenable, s.topspeed,
        s.radarenable, s.stickyselections, s.odometer, s.pcbserialnumber, s.preferredfirmware,
        s.resetodoto0, s.vehicleprofile, s.vehicleheight, s.travelmanagerflags,
        s.bussinesstotal, s.communtingtotal, s.privatetotal, s.firstname, s.surname, s.address,
        s.postcode, s.dayphone, s.evephone, s.mobphone, s.email, s.sndaddr, s.soundflags,
        s.soundtype, s.warningspeed, s.warningflag, s.averagespeed, s.averagespeedcount,
        s.laserflags, s.laserstealthspeed, s.lasermutespeed, s.laserwarningtime,
        s.lasermutetime, s.radarmutetime, s.chipversion, s.ttff, s.averagettff, s.ttffcount,
        s.backlightcolour, s.locationsnum, s.alarmbacklightcolour, s.carriedbyte1,
        s.carriedbyte2, s.variablespeedlimitwarningspeed
    INTO id_torvaiisetting, id_device, id_country, countrycode, databaseversion, protocoltimeout,
        flags, warningrange, headingsensitive, volume, firstbeep, units, speedsensitive,
        audiowarningstart, autorange, muteontouch, contrastadjust, showdebuginfo,
        daylightsaving, timeoffsetfromgmt, trackinterval, language, speedtype, positionformat,
        dialupnumber, dialupprefix, useinternationaldial, internationaldialcode,
        homecountrydialcode, initflag, freememory, forcetodeletedatabase,
        forcetodownloaddatainterval, stolen, lastupdate, ignoredevicesettingsupdate, firmware,
        trackdisplayscale, mode, userselectedcountry, radarbandflags, x_sensitivity,
        ku_sensitivity, k_sensitivity, ka_sensitivity, radargeneralflags, stealthspeed,
        radarmutespeed, defaultonlinedisplay, defaultofflinedisplay, backlightbrightness,
        backlightonatnightonly, topspeedlogenable, topspeed, radarenable, stickyselections,
        odometer, pcbserialnumber, preferredfirmware, resetodoto0, vehicleprofile,
        vehicleheight, travelmanagerflags, bussinesstotal, communtingtotal, privatetotal,
        firstname, surname, address, postcode, dayphone, evephone, mobphone, email, sndaddr,
        soundflags, soundtype, warningspeed, warningflag, averagespeed, averagespeedcount,
        laserflags, laserstealthspeed, lasermutespeed, laserwarningtime, lasermutetime,
        radarmutetime, chipversion, ttff, averagettff, ttffcount, backlightcolour, locationsnum,
        alarmbacklightcolour, carriedbyte1, carriedbyte2, variablespeedlimitwarningspeed
    FROM dbo.devices d JOIN dbo.torvaiisettings s ON s.id_device = d.id_device
    WHERE d.serialnumber = readtorvaiisettings2.serialnumber;
    IF NOT FOUND THEN
        -- an unknown unit: only the settings key is set
        id_torvaiisetting := 0;
        RETURN;
    END IF;
    return_value := 0;
END $$;

CREATE FUNCTION writetorvaiisettings2(
    IN serialnumber varchar,
    IN countrycode integer,
    IN databaseversion timestamp,
    IN protocoltimeout integer,
    IN flags varchar,
    IN warningrange real,
    IN headingsensitive integer,
    IN volume integer,
    IN firstbeep integer,
    IN units integer,
    IN speedsensitive integer,
    IN audiowarningstart integer,
    IN autorange integer,
    IN muteontouch integer,
    IN contrastadjust integer,
    IN showdebuginfo integer,
    IN daylightsaving integer,
    IN timeoffsetfromgmt integer,
    IN trackinterval integer,
    IN language integer,
    IN speedtype integer,
    IN positionformat integer,
    IN dialupnumber varchar,
    IN dialupprefix varchar,
    IN useinternationaldial integer,
    IN internationaldialcode varchar,
    IN homecountrydialcode varchar,
    IN initflag integer,
    IN freememory integer,
    IN forcetodeletedatabase integer,
    IN forcetodownloaddatainterval integer,
    IN stolen integer,
    IN ignoredevicesettingsupdate integer,
    IN trackdisplayscale integer,
    IN mode integer,
    IN userselectedcountry integer,
    IN radarbandflags bytea,
    IN x_sensitivity integer,
    IN ku_sensitivity integer,
    IN k_sensitivity integer,
    IN ka_sensitivity integer,
    IN radargeneralflags integer,
    IN stealthspeed integer,
    IN radarmutespeed integer,
    IN defaultonlinedisplay integer,
    IN defaultofflinedisplay integer,
    IN backlightbrightness integer,
    IN backlightonatnightonly integer,
    IN topspeedlogenable integer,
    IN topspeed real,
    IN radarenable integer,
    IN stickyselections integer,
    IN odometer real,
    IN firmware real,
    IN preferredfirmware real,
    IN resetodoto0 integer,
    IN vehicleprofile integer,
    IN vehicleheight integer,
    IN travelmanagerflags integer,
    IN bussinesstotal real,
    IN communtingtotal real,
    IN privatetotal real,
    IN firstname varchar,
    IN surname varchar,
    IN address varchar,
    IN postcode varchar,
    IN dayphone varchar,
    IN evephone varchar,
    IN mobphone varchar,
    IN email varchar,
    IN sndaddr bytea,
    IN soundflags integer,
    IN soundtype integer,
    IN warningspeed integer,
    IN warningflag varchar,
    IN averagespeed integer,
    IN averagespeedcount integer,
    IN laserflags varchar,
    IN laserstealthspeed integer,
    IN lasermutespeed integer,
    IN laserwarningtime integer,
    IN lasermutetime integer,
    IN radarmutetime integer,
    IN chipversion integer,
    IN ttff integer,
    IN averagettff integer,
    IN ttffcount integer,
    IN backlightcolour integer,
    IN locationsnum integer,
    IN alarmbacklightcolour integer,
    IN carriedbyte1 smallint,
    IN carriedbyte2 smallint,
    IN variablespeedlimitwarningspeed smallint,
    OUT return_value integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    device integer;
    country integer;
BEGIN
    PERFORM dbo.begin_call('writetorvaiisettings2', serialnumber);
    device := dbo.device_of(serialnumber);
    country := (SELECT c.id_country FROM dbo.countries c WHERE c.code = countrycode);
    IF NOT EXISTS (SELECT 1 FROM dbo.torvaiisettings t WHERE t.id_device = device) THEN
        INSERT INTO dbo.torvaiisettings (id_device) VALUES (device);
    END IF;
    UPDATE dbo.torvaiisettings t SET
        id_country = country,
        countrycode = writetorvaiisettings2.countrycode,
        databaseversion = writetorvaiisettings2.databaseversion,
        protocoltimeout = writetorvaiisettings2.protocoltimeout,
        flags = writetorvaiisettings2.flags,
        warningrange = writetorvaiisettings2.warningrange,
        headingsensitive = writetorvaiisettings2.headingsensitive,
        volume = writetorvaiisettings2.volume,
        firstbeep = writetorvaiisettings2.firstbeep,
        units = writetorvaiisettings2.units,
        speedsensitive = writetorvaiisettings2.speedsensitive,
        audiowarningstart = writetorvaiisettings2.audiowarningstart,
        autorange = writetorvaiisettings2.autorange,
        muteontouch = writetorvaiisettings2.muteontouch,
        contrastadjust = writetorvaiisettings2.contrastadjust,
        showdebuginfo = writetorvaiisettings2.showdebuginfo,
        daylightsaving = writetorvaiisettings2.daylightsaving,
        timeoffsetfromgmt = writetorvaiisettings2.timeoffsetfromgmt,
        trackinterval = writetorvaiisettings2.trackinterval,
        language = writetorvaiisettings2.language,
        speedtype = writetorvaiisettings2.speedtype,
        positionformat = writetorvaiisettings2.positionformat,
        dialupnumber = writetorvaiisettings2.dialupnumber,
        dialupprefix = writetorvaiisettings2.dialupprefix,
        useinternationaldial = writetorvaiisettings2.useinternationaldial,
        internationaldialcode = writetorvaiisettings2.internationaldialcode,
        homecountrydialcode = writetorvaiisettings2.homecountrydialcode,
        initflag = writetorvaiisettings2.initflag,
        freememory = writetorvaiisettings2.freememory,
        forcetodeletedatabase = writetorvaiisettings2.forcetodeletedatabase,
        forcetodownloaddatainterval = writetorvaiisettings2.forcetodownloaddatainterval,
        stolen = writetorvaiisettings2.stolen,
        ignoredevicesettingsupdate = writetorvaiisettings2.ignoredevicesettingsupdate,
        trackdisplayscale = writetorvaiisettings2.trackdisplayscale,
        mode = writetorvaiisettings2.mode,
        userselectedcountry = writetorvaiisettings2.userselectedcountry,
        radarbandflags = writetorvaiisettings2.radarbandflags,
        x_sensitivity = writetorvaiisettings2.x_sensitivity,
        ku_sensitivity = writetorvaiisettings2.ku_sensitivity,
        k_sensitivity = writetorvaiisettings2.k_sensitivity,
        ka_sensitivity = writetorvaiisettings2.ka_sensitivity,
        radargeneralflags = writetorvaiisettings2.radargeneralflags,
        stealthspeed = writetorvaiisettings2.stealthspeed,
        radarmutespeed = writetorvaiisettings2.radarmutespeed,
        defaultonlinedisplay = writetorvaiisettings2.defaultonlinedisplay,
        defaultofflinedisplay = writetorvaiisettings2.defaultofflinedisplay,
        backlightbrightness = writetorvaiisettings2.backlightbrightness,
        backlightonatnightonly = writetorvaiisettings2.backlightonatnightonly,
        topspeedlogenable = writetorvaiisettings2.topspeedlogenable,
        topspeed = writetorvaiisettings2.topspeed,
        radarenable = writetorvaiisettings2.radarenable,
        stickyselections = writetorvaiisettings2.stickyselections,
        odometer = writetorvaiisettings2.odometer,
        firmware = writetorvaiisettings2.firmware,
        preferredfirmware = writetorvaiisettings2.preferredfirmware,
        resetodoto0 = writetorvaiisettings2.resetodoto0,
        vehicleprofile = writetorvaiisettings2.vehicleprofile,
        vehicleheight = writetorvaiisettings2.vehicleheight,
        travelmanagerflags = writetorvaiisettings2.travelmanagerflags,
        bussinesstotal = writetorvaiisettings2.bussinesstotal,
        communtingtotal = writetorvaiisettings2.communtingtotal,
        privatetotal = writetorvaiisettings2.privatetotal,
        firstname = writetorvaiisettings2.firstname,
        surname = writetorvaiisettings2.surname,
        address = writetorvaiisettings2.address,
        postcode = writetorvaiisettings2.postcode,
        dayphone = writetorvaiisettings2.dayphone,
        evephone = writetorvaiisettings2.evephone,
        mobphone = writetorvaiisettings2.mobphone,
        email = writetorvaiisettings2.email,
        sndaddr = writetorvaiisettings2.sndaddr,
        soundflags = writetorvaiisettings2.soundflags,
        soundtype = writetorvaiisettings2.soundtype,
        warningspeed = writetorvaiisettings2.warningspeed,
        warningflag = writetorvaiisettings2.warningflag,
        averagespeed = writetorvaiisettings2.averagespeed,
        averagespeedcount = writetorvaiisettings2.averagespeedcount,
        laserflags = writetorvaiisettings2.laserflags,
        laserstealthspeed = writetorvaiisettings2.laserstealthspeed,
        lasermutespeed = writetorvaiisettings2.lasermutespeed,
        laserwarningtime = writetorvaiisettings2.laserwarningtime,
        lasermutetime = writetorvaiisettings2.lasermutetime,
        radarmutetime = writetorvaiisettings2.radarmutetime,
        chipversion = writetorvaiisettings2.chipversion,
        ttff = writetorvaiisettings2.ttff,
        averagettff = writetorvaiisettings2.averagettff,
        ttffcount = writetorvaiisettings2.ttffcount,
        backlightcolour = writetorvaiisettings2.backlightcolour,
        locationsnum = writetorvaiisettings2.locationsnum,
        alarmbacklightcolour = writetorvaiisettings2.alarmbacklightcolour,
        carriedbyte1 = writetorvaiisettings2.carriedbyte1,
        carriedbyte2 = writetorvaiisettings2.carriedbyte2,
        variablespeedlimitwarningspeed = writetorvaiisettings2.variablespeedlimitwarningspeed
    WHERE t.id_device = device;
    return_value := 0;
END $$;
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
        dbo.loctime, dbo.manufacturing, dbo.inetstatus, dbo.raslog, dbo.iplog, dbo.users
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
    INSERT INTO dbo.users VALUES ('staff', 3);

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
    INSERT INTO dbo.devices (serialnumber, score) VALUES ('1124139009', 0);
END $$;

SELECT dbo.reset_test_state();
