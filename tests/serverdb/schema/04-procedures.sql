-- The procedures the suite calls, except the read and write of the settings row.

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

-- The settings program's users. The level comes back as a result row beside
-- the return value: 0 and the row for a known user, 1 and no level for an
-- unknown one.
CREATE TABLE users (username varchar(255) PRIMARY KEY, accesslevel integer);

CREATE FUNCTION getaccesslevel(username varchar, OUT return_value integer, OUT accesslevel integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbo.begin_call('getaccesslevel', username);
    accesslevel := (SELECT u.accesslevel FROM dbo.users u WHERE u.username = getaccesslevel.username);
    return_value := CASE WHEN accesslevel IS NULL THEN 1 ELSE 0 END;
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
    INSERT INTO dbo.sn_cu (id_device, note) VALUES (dbo.device_of(serialnumber), note)
    ON CONFLICT (id_device) DO UPDATE SET note = EXCLUDED.note;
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
